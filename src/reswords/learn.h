// Learn mode: offers every function and global name found, one key per name,
// and appends the accepted ones to res_word.txt in the current directory.
#pragma once

#include <functional>
#include <string>

namespace vintra {

struct run_state;

/// Returns the next key, or EOF when no more keys come.
using key_reader = std::function<int()>;

/// Reads one key from standard input: without waiting for Enter and echoed
/// when it is a terminal, one byte without echo otherwise.
int read_console_key();

/// Runs learn mode; throws quit_run on 'q' (or when keys run out) and
/// fatal_error when the file cannot be opened or written.
void learn_words(run_state& run, const key_reader& read_key,
                 const std::string& path = "res_word.txt");

}  // namespace vintra

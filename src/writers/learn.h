// Learn mode: offers every function and global name found, one key per name,
// and appends the accepted ones to the word file that the run read.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "writers/xref_view.h"

namespace vintra {

/// Returns the next key, or EOF when no more keys come.
using key_reader = std::function<int()>;

/// Reads one key from standard input: without waiting for Enter and echoed
/// when it is a terminal, one byte without echo otherwise.
int read_console_key();

/// The word file opened for appending; closed when it goes.
struct learn_file {
  std::FILE* f = nullptr;
  learn_file() = default;
  learn_file(const learn_file&) = delete;
  learn_file& operator=(const learn_file&) = delete;
  ~learn_file() {
    if (f != nullptr) std::fclose(f);
  }
};

/// Opens the word file at path for learn mode to append to, before anything
/// is offered; throws fatal_error (status 1) with a line that names the file,
/// the reason and the way out (a project word file named with --words) when
/// it cannot be opened for appending.
void open_learn_file(learn_file& file, const std::string& path);

/// Runs learn mode on an opened file, which it closes: offers the functions,
/// then the globals, each on out, and reads a key for each. Throws quit_run
/// on 'q' (or when keys run out) and fatal_error when the file cannot be
/// written.
void learn_words(std::FILE* out, const xref_view& xref,
                 const key_reader& read_key, learn_file& file);

}  // namespace vintra

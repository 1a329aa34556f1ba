/*
 * Reads single keys from the console and runs learn mode over the cross-reference names.
 * open_learn_file opens the word file for appending before anything is offered. learn_words then
 * prints the key help and offers each function name, then each global name, reading one key per
 * name: 'a' appends and flushes the name, 'q' or end of input closes the file and throws quit_run,
 * and any other key skips. A failed write, flush or close throws fatal_error with status 1.
 */
#include "writers/learn.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/fatal.h"

namespace vintra {

// On a terminal, canonical mode is switched off so a key arrives without Enter, and the saved
// settings are restored before returning; if there is no terminal or tcgetattr fails, one byte is
// read as it comes.
int read_console_key() {
  unsigned char c = 0;
  if (::isatty(STDIN_FILENO)) {
    termios saved;
    if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios raw = saved;
      raw.c_lflag &= static_cast<tcflag_t>(~ICANON);
      raw.c_lflag |= ECHO;
      // VMIN 1 with VTIME 0 makes read block until exactly one byte is there.
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      ssize_t n;
      do n = ::read(STDIN_FILENO, &c, 1);
      while (n < 0 && errno == EINTR);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      // The byte is returned as unsigned, 0 to 255, so it never equals EOF, which stands for end
      // of input or a read error.
      return n == 1 ? c : EOF;
    }
  }
  ssize_t n;
  do n = ::read(STDIN_FILENO, &c, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 ? c : EOF;
}

namespace {

[[noreturn]] void write_failed() {
  throw fatal_error("\n\a* * * File write error.\n* * * Terminating...\n", 1);
}

void offer_word(std::FILE* out, const std::string& name, learn_file& file,
                const key_reader& read_key) {
  std::fprintf(out, "\n%s?", name.c_str());
  std::fflush(out);
  const int key = read_key();
  // EOF is treated like 'q', so learn mode ends cleanly when keys run out.
  if (key == EOF || std::tolower(key) == 'q') {
    const int rc = std::fclose(file.f);
    // Cleared before the error check, so the learn_file destructor never closes the file a second
    // time even when write_failed throws.
    file.f = nullptr;
    if (rc != 0) write_failed();
    throw quit_run{};
  }
  if (std::tolower(key) == 'a') {
    if (std::fprintf(file.f, "%s\n", name.c_str()) < 0 ||
        std::fflush(file.f) != 0)
      write_failed();
  }
}

}  // namespace

void open_learn_file(learn_file& file, const std::string& path) {
  file.f = std::fopen(path.c_str(), "a");
  if (file.f != nullptr) return;
  // errno is saved at once, since building the message allocates and could change it.
  const int error = errno;
  std::string message = "vintra: cannot add words to " + path + " (" +
                        std::strerror(error) +
                        "); copy it to a project word file and name it with "
                        "--words=FILE\n";
  throw fatal_error(message, 1);
}

void learn_words(std::FILE* out, const xref_view& xref,
                 const key_reader& read_key, learn_file& file) {
  std::fputs(
      "\nTo add a word to the reserved word file, press 'a'.\n"
      "To quit, press 'q'.\n"
      "To skip the word, press any other key.\n\n",
      out);
  for (const func_rec* f : xref.functions)
    offer_word(out, std::string(f->name), file, read_key);
  for (const auto& [name, v] : xref.globals)
    offer_word(out, std::string(name), file, read_key);
  const int rc = std::fclose(file.f);
  file.f = nullptr;
  if (rc != 0) write_failed();
}

}  // namespace vintra

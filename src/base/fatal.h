// The one fatal path: a routine that must end the run throws fatal_error;
// the program's entry catches it, prints the message to standard error,
// flushes what was written and returns the status.
#pragma once

#include <stdexcept>
#include <string>

namespace vintra {

struct fatal_error : std::runtime_error {
  int status;
  fatal_error(const std::string& message, int exit_status)
      : std::runtime_error(message), status(exit_status) {}
};

// Raised by learn mode's 'q' key: an orderly end with status 0 and no message.
struct quit_run {};

}  // namespace vintra

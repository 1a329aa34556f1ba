// Temporary files that tests fill with text and read back whole.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vintra::testing_util {

/// A file holding exactly the given bytes, positioned at its start; nullptr
/// when no temporary file can be made.
std::FILE* file_of(std::string_view text);

/// Everything a file holds, read from its start; it is left at its end.
std::string file_text(std::FILE* f);

}  // namespace vintra::testing_util

// Base. The services every layer may use, which use no layer of vintra.
//
// Files: opening regular files only, matching a file specification with
// wildcards, and finding the word file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vintra {

/// Opens a path for reading when it names a regular file (symlinks
/// followed); nullptr otherwise. Never blocks on a FIFO or a device.
std::FILE* open_regular_file(const std::string& path);

/// Splits a path into its directory part (with the final '/') and the rest.
void split_path(const std::string& path, std::string& dir, std::string& name);

/// The names of the regular files matching a file specification: '*' and
/// '?' are wildcards in the last path component only; names beginning with
/// '.' match only a pattern beginning with '.'. Sorted by byte order.
/// When bytes is given, the sizes of the matches are added to it.
std::vector<std::string> match_file_spec(const std::string& spec,
                                         std::uintmax_t* bytes = nullptr);

/// Matches a name against a pattern of '*' and '?' wildcards.
bool wildcard_match(const char* pattern, const char* name);

/// Where the word file res_word.txt is looked for, in this order: the
/// directory of the path the program was started by (when that path has a
/// directory part), the directory of the executable itself, then each of
/// the installed data directories. The current directory is not searched
/// unless it is one of these.
struct word_file_places {
  std::string start_path;              // argv[0]
  std::string exe_path;                // symlinks resolved; "" when unknown
  std::vector<std::string> data_dirs;  // each ending in '/'
};

/// The places of this program: its argv[0], /proc/self/exe, and the data
/// directory it was built to be installed with, both as found from the
/// executable's directory (so that an installation moved to another prefix,
/// or unpacked from a package, finds its own) and as the absolute path.
word_file_places program_word_file_places(const char* argv0);

/// The path of the first res_word.txt (a regular file, symlinks followed)
/// along the places, or "" when none holds one.
std::string find_word_file(const word_file_places& places);

}  // namespace vintra

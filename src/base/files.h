// Base. The services every layer may use, which use no layer of vintra.
//
// Files: opening regular files only, matching a file specification with
// wildcards (in one directory, or in a whole tree), reading a list of paths,
// and finding the word file.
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

/// Whether the path names a regular file (symlinks followed); if so, and
/// bytes is given, its size is added to bytes.
bool is_regular_file(const std::string& path, std::uintmax_t* bytes = nullptr);

/// What a file specification matches in a directory tree.
struct file_tree_matches {
  std::vector<std::string> paths;       // the regular files, in byte order
  std::vector<std::string> unreadable;  // directories that could not be read
};

/// The regular files that match a file specification in its directory and
/// in every directory below it: the last component is the pattern (as for
/// match_file_spec), the rest the directory; a specification that names a
/// directory stands for DIR/*.c. Each path is the directory part as given
/// followed by the path below it ("src/net/http.c"), and the paths are in
/// byte order of the whole path, as `find | LC_ALL=C sort` lists them.
/// Directories whose names begin with '.' are not entered. A directory is
/// read once, where it is first reached without a symbolic link: a link to
/// a directory is followed only when its target has not been read by then,
/// so a link that loops back is never followed. When bytes is given, the
/// sizes of the matches are added to it.
file_tree_matches match_file_tree(const std::string& spec,
                                  std::uintmax_t* bytes = nullptr);

/// The paths of a list such as `git ls-files` prints: one a line, each
/// taken as written but for the carriage return of a CRLF line end; lines
/// that are empty or hold only blanks are skipped.
std::vector<std::string> read_path_list(std::FILE* in);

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

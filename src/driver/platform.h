// The few services of the operating system that the run needs: opening
// regular files only, matching a file specification with wildcards, the
// program's directory, the date line of the page headers, and the heap made
// ready for a large run and trimmed after it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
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

/// The directory from which res_word.txt is read, derived from argv[0].
std::string find_program_dir(const char* argv0);

/// "Sat Dec 12 18:17:17 2026\n": English names whatever the locale.
std::string format_date_line(const std::tm& t);

/// Readies the main thread's heap for a run over this many bytes of source
/// text. With glibc on Linux, for a run of some megabytes: blocks
/// up to 32 MB come from the heap too, freed memory stays there until it is
/// trimmed, and the heap is grown at once by about what such a run uses,
/// asking the kernel to back that part with huge pages. The scan's tables
/// are then filled through far fewer page faults, and looked up through far
/// fewer TLB entries. Otherwise it does nothing. Call it from the main
/// thread, before the run's large tables are made (other threads allocate
/// from heaps of their own).
void prepare_heap(std::uintmax_t bytes);

/// Gives the heap's free memory back to the system (with glibc; elsewhere
/// it does nothing).
void trim_heap();

}  // namespace vintra

// The source files of a run, opened in order. With a second core, a helper
// thread opens, reads and lexes the next few files while the scan works on
// the current one; the scan takes them in order and finds each one ready,
// or waits for it. A large file is never read whole: it is handed over
// open and read line by line as it is scanned.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "scanner/lexer.h"
#include "scanner/line_reader.h"

namespace vintra {

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// One source file: open for reading as it is scanned, or read whole and
// lexed; neither when it could not be opened.
struct source_file {
  std::unique_ptr<std::FILE, file_closer> file;
  std::unique_ptr<line_reader> reader;
  lexed_file lexed;
  std::size_t size = 0;  // bytes read whole, and held for their events
  bool opened() const { return file != nullptr || reader != nullptr; }
};

// A file to scan: its path, the directory where the headers it includes
// are looked for first, and the module name that the scan gives it.
struct source_path {
  std::string path;
  std::string dir;
  std::string name;
};

// Which include lines are followed, and where headers are looked for (the
// first entry stands for the including file's directory).
struct header_search {
  bool quote = false;
  bool angle = false;
  std::vector<std::string> paths;
};

class file_prefetch {
 public:
  /// threads: 2 to read ahead on a helper thread, 1 to open each file only
  /// when it is asked for. Where no thread can be started, files are opened
  /// as they are asked for. The helper also reads ahead the headers that
  /// the files' include lines name.
  file_prefetch(std::vector<source_path> paths, header_search headers,
                int threads);
  ~file_prefetch();
  file_prefetch(const file_prefetch&) = delete;
  file_prefetch& operator=(const file_prefetch&) = delete;

  /// The next file of the list.
  source_file next();

  /// Gives a scanned file back: the helper reuses its memory.
  void give_back(source_file&& spent);

  /// The header at path when the helper read it ahead; false when the scan
  /// is to open it itself.
  bool take_header(const std::string& path, source_file& header);

  /// Files up to this size are read whole and lexed ahead.
  static constexpr long kWholeFileLimit = 4L << 20;

 private:
  void work();
  bool has_room() const;    // with mutex_ held
  bool half_empty() const;  // with mutex_ held
  void read_headers(const lexed_file& file, const std::string& dir, int depth);
  std::vector<source_path> paths_;
  header_search search_;
  std::size_t taken_ = 0;  // files handed to the scan
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<source_file> ready_;   // files taken_ on, in order
  std::size_t ready_bytes_ = 0;     // their sizes
  std::vector<source_file> spent_;  // scanned files, memory to reuse
  bool helper_waits_ = false;
  bool scan_waits_ = false;
  bool stop_ = false;
  bool gave_up_ = false;  // the helper ended early: the rest is opened here
  // Headers read ahead by path, until the scan takes them.
  std::unordered_map<std::string, source_file> headers_;
  std::size_t header_bytes_ = 0;
  // The helper's own: the header names it has read, or tried to, and the
  // names of the files it has read (the scan never reads a header of
  // such a name).
  std::unordered_set<std::string> header_names_;
  bool headers_failed_ = false;
  std::thread helper_;
};

/// Opens a source file by path into f; with read_whole, a file up to the
/// limit is read whole and lexed (reusing the memory f holds).
void open_source_file(const std::string& path, bool read_whole, source_file& f);

}  // namespace vintra

// Following include lines: the header name between "<" and ">" or between
// quotes is searched along the include path prefixes, announced with a
// "Header:" line and scanned as a module of its own, nested in the scan of
// the including file. A name already in the module table is never read again.
#include <cstring>

#include "base/files.h"
#include "driver/run.h"
#include "scanner/file_prefetch.h"
#include "scanner/line_scanner.h"

namespace vintra {

std::string_view include_name(const char* text, char& closing) {
  const char* p = text;
  while (*p != '\0' && *p != '<' && *p != '"') ++p;
  if (*p != '\0') ++p;
  const char* start = p;
  while (*p != '\0' && *p != '>' && *p != '"') ++p;
  closing = *p;
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

void process_include(run_state& run, const char* text) {
  char closing;
  const std::string_view name = vintra::include_name(text, closing);
  // (The two tests have no effect; the cheaper comes first: most include
  // lines of a project name headers of a kind that is not followed.)
  if (name.empty()) return;
  if (!((closing == '"' && run.opts.xref_quote_includes) ||
        (closing == '>' && run.opts.xref_angle_includes)))
    return;
  if (run.modules.contains(name)) return;
  const std::string include_name(name);

  source_file header;
  for (const std::string& prefix : run.opts.include_paths) {
    const std::string path = prefix + include_name;
    if (run.files != nullptr && run.files->take_header(path, header)) break;
    header.file.reset(open_regular_file(path));
    if (header.file != nullptr) break;
  }
  if (!header.opened()) {
    std::fprintf(run.out, "* * * Unable to open: %s\n", include_name.c_str());
    return;
  }
  ++run.include_depth;
  for (int i = 0; i < run.include_depth; ++i) std::fputs("  ", run.out);
  std::fprintf(run.out, "Header: %s\n", include_name.c_str());
  const int includer = run.modules.cur_module;
  run.modules.cur_module = run.modules.add(include_name);
  scan_source_file(run, header);
  run.modules.cur_module = includer;
  --run.include_depth;
}

}  // namespace vintra

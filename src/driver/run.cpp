// Program flow: start-up, the walk over the file specifications, the report
// dispatch, and the fatal ends.
#include "driver/run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "base/date.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/memory.h"
#include "classification/scan.h"
#include "scanner/file_prefetch.h"
#include "writers/export.h"
#include "writers/learn.h"
#include "writers/report.h"
#include "writers/xref_view.h"

namespace vintra {

namespace {

void out_of_memory(run_state& run) {
  std::fflush(run.out);
  std::fprintf(run.err,
               "\n\aERROR: insufficient memory.\n"
               "Error occurred while processing file module: %s\n"
               "Suggest you xref fewer modules at one time or if xrefing\n"
               "a single large file that you break it into smaller modules.\n"
               "\n* * * * terminating program...\n",
               run.cur_file_name.c_str());
}

// A second thread pays when it can read the next file while one is scanned.
int scan_threads(const run_state& run, std::size_t files) {
  if (run.scan_threads != 0) return run.scan_threads;
  return std::thread::hardware_concurrency() < 2 || files < 2 ? 1 : 2;
}

std::string local_date_line() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&now, &t);
  return format_date_line(t);
}

// About how many distinct names a run over this much source text meets:
// one in every 256 bytes, up to 150,000 names (about 40 MB of text). Past
// that their count grows far more slowly than the text, and the word memo
// grows as it must. Making room for them at once spares the memo its
// growth steps, each of which fills a new table.
std::size_t expected_names(std::uintmax_t bytes) {
  constexpr std::uintmax_t kBytesPerName = 256;
  constexpr std::uintmax_t kMostNames = 150000;
  return static_cast<std::size_t>(std::min(bytes / kBytesPerName, kMostNames));
}

// The date of the page headers: the time that SOURCE_DATE_EPOCH gives, in
// UTC, so that two runs over the same files print the same report; else the
// local time now. An empty value counts as not set, as the reproducible-
// builds convention has it; any other value that is not a number of seconds
// ends the run before anything is printed.
std::string report_date_line(const run_state& run) {
  const char* epoch = run.source_date_epoch;
  if (epoch == nullptr || *epoch == '\0') return local_date_line();
  std::optional<std::string> line = utc_date_line(epoch);
  if (!line)
    throw fatal_error("vintra: SOURCE_DATE_EPOCH: invalid value '" +
                          std::string(epoch) +
                          "'\nTry 'vintra --help' for more information.\n",
                      2);
  return std::move(*line);
}

// The paths of the --files-from lists, in order. A list that cannot be
// read ends the run before anything is printed.
std::vector<std::string> read_file_lists(const run_state& run) {
  std::vector<std::string> paths;
  for (const std::string& list : run.opts.files_from) {
    const bool standard_input = list == "-";
    const std::string name = standard_input ? "standard input" : list;
    errno = 0;
    std::FILE* in = standard_input ? run.in : std::fopen(list.c_str(), "r");
    int error = errno;
    bool failed = in == nullptr;
    if (!failed) {
      std::vector<std::string> more = read_path_list(in);
      failed = std::ferror(in) != 0;
      error = errno;
      if (!standard_input) std::fclose(in);
      paths.insert(paths.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
    }
    if (failed)
      throw fatal_error("vintra: cannot read the file list " + name + " (" +
                            std::strerror(error) + ")\n",
                        2);
  }
  return paths;
}

// A file specification, or a path of a file list, with the files it
// matched and the directories below it that could not be read.
struct file_spec {
  std::string spec;
  std::vector<source_path> matches;
  std::vector<std::string> unreadable;
};

// The directory part of a path, with its final '/'.
std::string dir_of(const std::string& path) {
  std::string dir, name;
  split_path(path, dir, name);
  return dir;
}

// The files of the run, in order: the paths of the file lists, then what
// each file specification matches (in its directory, or with --recursive
// below it too). With --recursive or --files-from a module is named by its
// path as found, and the headers it includes are looked for first in that
// path's directory; with neither, by its name as matched in the directory
// of its file specification. The sizes of the files add up in bytes.
std::vector<file_spec> find_files(const run_state& run,
                                  const std::vector<std::string>& listed,
                                  const char* const* specs, int count,
                                  std::uintmax_t& bytes) {
  const bool by_path = run.opts.recursive || !run.opts.files_from.empty();
  std::vector<file_spec> found;
  for (const std::string& path : listed) {
    file_spec& spec = found.emplace_back();
    spec.spec = path;
    if (is_regular_file(path, &bytes))
      spec.matches.push_back({path, dir_of(path), path});
  }
  for (int i = 0; i < count; ++i) {
    file_spec& spec = found.emplace_back();
    spec.spec = specs[i];
    if (run.opts.recursive) {
      file_tree_matches tree = match_file_tree(spec.spec, &bytes);
      for (std::string& path : tree.paths)
        spec.matches.push_back({path, dir_of(path), std::move(path)});
      spec.unreadable = std::move(tree.unreadable);
      continue;
    }
    const std::string dir = dir_of(spec.spec);
    for (const std::string& name : match_file_spec(spec.spec, &bytes))
      spec.matches.push_back({dir + name, dir, by_path ? dir + name : name});
  }
  return found;
}

// Scans every file that each file spec matched, in order, each opened (and
// read ahead) by files.
void scan_file_specs(run_state& run, const std::vector<file_spec>& specs,
                     file_prefetch& files, int& module_number,
                     int& files_read) {
  scan_context scan = run.scan();
  // The source file summary belongs to the printed report.
  const bool report = run.opts.format == output_format::report;
  if (!report) scan.out = nullptr;
  for (const file_spec& spec : specs) {
    for (const std::string& dir : spec.unreadable) {
      std::fprintf(run.err, "\n\aERROR: Can't open: %s\n", dir.c_str());
      run.file_missing = true;
    }
    if (spec.matches.empty()) {
      std::fprintf(run.err, "\n\aERROR: Can't find: %s\n", spec.spec.c_str());
      run.file_missing = true;
      continue;
    }
    for (const source_path& found : spec.matches) {
      run.cur_file_name = found.name;
      run.opts.include_paths[0] = found.dir;
      source_file file = files.next();
      if (!file.opened()) {
        std::fprintf(run.err, "\n\aERROR: Can't open: %s\n",
                     found.name.c_str());
        run.file_missing = true;
        continue;
      }
      ++module_number;
      if (report)
        std::fprintf(run.out, "Module %d: %s\n", module_number,
                     found.name.c_str());
      files_read = 1;
      run.modules.cur_module = run.modules.add(found.name, found.path, 0);
      scan_source_file(scan, file);
      files.give_back(std::move(file));
    }
  }
}

// After the scan: its look-up tables go (nothing after it looks a name up
// through them), and the memory that they and the scanned files held goes
// back to the system before the listing maps the record file.
void release_scan_tables(run_state& run) {
  run.words.memo = word_memo();
  run.syms.name_caches = name_cache_table();
  trim_heap();
}

void check_record_file(run_state& run) {
  run.records.record_out.end();
  if (std::ferror(run.records.record_file) ||
      std::fflush(run.records.record_file) != 0)
    throw fatal_error(
        "\n\aERROR: Can't write temporary output file...terminating...\n", 1);
}

// Reads the word file: the one --words names, else res_word.txt from the
// first place that holds one. Returns its path.
std::string load_word_file(run_state& run, const char* argv0) {
  const std::string& named = run.opts.words_file;
  const std::string path =
      named.empty() ? find_word_file(program_word_file_places(argv0)) : named;
  errno = 0;
  std::FILE* in = path.empty() ? nullptr : open_regular_file(path);
  if (in == nullptr) {
    if (named.empty())
      throw fatal_error(
          "\n\aERROR: Can't find res_word.txt\n* * * * Terminating...\n", 1);
    const char* reason =
        errno != 0 ? std::strerror(errno) : "not a regular file";
    throw fatal_error(
        "vintra: cannot read the word file " + named + " (" + reason + ")\n",
        1);
  }
  load_reserved_words(run.words, in);
  std::fclose(in);
  return path;
}

// The JSON document or the call graph of the finished scan.
void write_export(run_state& run) {
  release_scan_tables(run);
  run.record_view.map(run.records.record_file);
  const int threads = verbose_threads();
  const name_orders orders =
      sort_by_name(run.syms.functions_root, run.syms.globals_root, threads);
  const xref_view xref = view_of(run, orders);
  const call_graph graph = make_call_graph(xref);
  if (run.opts.format == output_format::json) {
    write_json(run.out, xref, graph, threads);
    return;
  }
  const graph_cut cut{.start = run.opts.tree_start,
                      .depth = run.opts.tree_depth,
                      .reverse = run.opts.tree_reverse != 0};
  for (const std::string& name : write_dot(run.out, xref, graph, cut)) {
    std::fprintf(run.err, "vintra: --start: no function '%s'\n", name.c_str());
    run.start_missing = true;
  }
}

int run_report(int argc, const char* const* argv, run_state& run) {
  // The options come first, so that nothing is printed and no word file is
  // read for a command line that cannot run.
  int arg_index = 1;
  std::string error;
  parse_result parsed = parse_options(argc, argv, arg_index, run.opts, error);
  // Learn mode is a dialogue on standard output: no place for a document.
  if (parsed == parse_result::run && run.opts.learn_mode &&
      run.opts.format != output_format::report) {
    error = "option '-l' cannot be used with --format=json or --format=dot";
    parsed = parse_result::bad_option;
  }
  if (parsed == parse_result::bad_option) {
    std::fprintf(run.err,
                 "vintra: %s\nTry 'vintra --help' for more information.\n",
                 error.c_str());
    return 2;
  }
  // The help and the version need no word file.
  if (parsed == parse_result::help) {
    print_help(run.out);
    return 0;
  }
  if (parsed == parse_result::version) {
    std::fputs("vintra 3.0a\n", run.out);
    return 0;
  }
  const std::string print_date = argc > 1 ? report_date_line(run) : "";
  const std::string words_path = load_word_file(run, argc > 0 ? argv[0] : "");
  if (argc <= 1) {
    print_usage(run.out);
    return 0;
  }
  // Learn mode appends to the file just read: make sure it can before the
  // scan, while nothing is printed yet.
  learn_file learned;
  if (run.opts.learn_mode) open_learn_file(learned, words_path);
  const std::vector<std::string> listed = read_file_lists(run);
  run.records.record_file = std::tmpfile();
  if (run.records.record_file == nullptr)
    throw fatal_error(
        "\n\aERROR: Can't open temporary output file...terminating...\n", 1);

  run.print_date = print_date;
  const int width = run.opts.line_width;
  const bool report = run.opts.format == output_format::report;
  if (report) print_section_title(run.out, run.print_date, 3, width);

  int module_number = 0;
  int files_read = 0;
  {
    std::uintmax_t bytes = 0;
    const std::vector<file_spec> specs =
        find_files(run, listed, argv + arg_index, argc - arg_index, bytes);
    std::vector<source_path> paths;
    for (const file_spec& spec : specs)
      paths.insert(paths.end(), spec.matches.begin(), spec.matches.end());
    // The helper starts reading the first files while the heap and the
    // word memo are made ready.
    const int threads = scan_threads(run, paths.size());
    file_prefetch files(
        std::move(paths),
        {run.opts.xref_quote_includes != 0, run.opts.xref_angle_includes != 0,
         run.opts.include_paths},
        threads);
    // With the second core the blocks are written while the scan goes on.
    run.records.record_out.begin(run.records.record_file, threads > 1);
    prepare_heap(bytes);
    run.words.memo.reserve(expected_names(bytes));
    // The run points at the files only while they exist, also when the
    // scan ends with an exception.
    struct files_in_run {
      run_state& run;
      ~files_in_run() { run.files = nullptr; }
    } in_run{run};
    run.files = &files;
    scan_file_specs(run, specs, files, module_number, files_read);
  }
  if (report) std::fputs("\f\n", run.out);
  check_record_file(run);

  // The document and the graph are written whatever was read, also when
  // no file was: they are then empty.
  if (!report) {
    write_export(run);
    return 0;
  }
  if (!files_read) return 0;
  const int threads = verbose_threads();
  if (run.opts.learn_mode) {
    const name_orders orders =
        sort_by_name(run.syms.functions_root, run.syms.globals_root, threads);
    learn_words(run.out, view_of(run, orders), read_console_key, learned);
    return 0;
  }
  if (run.opts.list_xref) {
    release_scan_tables(run);
    run.record_view.map(run.records.record_file);
  }
  const name_orders orders =
      sort_by_name(run.syms.functions_root, run.syms.globals_root, threads);
  const xref_view xref = view_of(run, orders);
  if (run.opts.list_xref) {
    listing_sections listing(run.out, xref, width, threads);
    listing.print_globals();
    listing.print_summary();
    listing.print_verbose();
  } else if (run.opts.list_summary) {
    print_function_summary(run.out, xref, width);
  }
  if (!run.opts.list_tree) return 0;
  const tree_options tree{
      .brief = run.opts.tree_brief,
      .depth = run.opts.tree_depth,
      .start = run.opts.tree_start,
      .reverse = run.opts.tree_reverse,
  };
  return print_call_tree(run.out, run.err, xref, width, tree);
}

}  // namespace

// What the writers read of the finished run, with the name orders made
// for them.
xref_view view_of(const run_state& run, const name_orders& orders) {
  return xref_view{
      .functions = orders.functions,
      .globals = orders.globals,
      .functions_root = run.syms.functions_root,
      .module_names = run.modules.module_names,
      .type_names = run.types.type_names,
      .records = run.record_view,
      .record_file = run.records.record_file,
      .print_date = run.print_date,
      .list_undefined = run.opts.list_undefined,
      .format_string = run.opts.format_string,
      .module_origins = run.modules.origins,
  };
}

int run_main(int argc, const char* const* argv, run_state& run) {
  int status = 0;
  try {
    status = run_report(argc, argv, run);
  } catch (const fatal_error& e) {
    std::fflush(run.out);
    std::fputs(e.what(), run.err);
    status = e.status;
  } catch (const quit_run&) {
    status = 0;
  } catch (const std::bad_alloc&) {
    out_of_memory(run);
    status = 1;
  }
  // A skipped file, or a --start name that names no function, turns a
  // normal end (learn mode's 'q' included) into status 2; a fatal end
  // keeps its own.
  if (status == 0 && (run.file_missing || run.start_missing)) status = 2;
  run.records.record_out.end();
  if (run.records.record_file != nullptr) {
    std::fclose(run.records.record_file);
    run.records.record_file = nullptr;
  }
  if (std::fflush(run.out) != 0 || std::ferror(run.out)) {
    std::fprintf(run.err, "vintra: error writing standard output: %s\n",
                 std::strerror(errno));
    status = 1;
  }
  return status;
}

}  // namespace vintra

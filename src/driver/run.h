// Driver. Takes the command line; gives the run: it parses the options,
// builds the stages, runs the scan and then the writers it chooses.
//
// The state of one run, owned by the program's entry: the stages' own state,
// each passed explicitly to the stage that works on it, so a test can build
// a fresh run in-process.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "classification/decl_state.h"
#include "driver/options.h"
#include "reswords/word_tree.h"
#include "symbols/modules.h"
#include "symbols/record_file.h"
#include "symbols/tables.h"
#include "writers/xref_view.h"

namespace vintra {

struct run_state {
  option_state opts;
  module_table modules;
  word_tree words;
  type_table types;
  decl_state decl;
  symbol_tables syms;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::FILE* in = stdin;  // where --files-from=- reads its list
  record_output records;  // the record file as the scan writes it
  // The record file mapped for the listing, once the scan is over.
  record_map record_view;
  std::string cur_file_name = "(null)";
  // A file spec matched nothing, or a file it matched could not be opened:
  // the run goes on, and ends with status 2 unless a fatal end comes first.
  bool file_missing = false;
  // A --start name named no function: the run ends with status 2 too.
  bool start_missing = false;
  std::string print_date;
  // The value of SOURCE_DATE_EPOCH; nullptr when it is not set.
  const char* source_date_epoch = nullptr;
  // Threads the scan may use (a second one reads and lexes files ahead);
  // 0 leaves it to the number of cores.
  int scan_threads = 0;
  // The source files being scanned, with the headers read ahead for them.
  file_prefetch* files = nullptr;

  record_context ctx() const {
    return record_context_of(decl, modules.cur_module);
  }
  /// What the scan of the run's files works on.
  scan_context scan() {
    return {opts, words, types, decl, syms, modules, records, out, err, files};
  }
};

/// The whole program: returns the exit status. Output goes to run.out and
/// run.err; fatal ends are reported there too.
int run_main(int argc, const char* const* argv, run_state& run);

/// What the writers read of a finished run, with the name orders made for
/// them.
xref_view view_of(const run_state& run, const name_orders& orders);

}  // namespace vintra

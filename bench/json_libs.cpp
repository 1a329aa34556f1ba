// The JSON document of --format=json written through two libraries, to
// choose between them: RapidJSON's streaming Writer (what vintra uses),
// which writes each piece as it is made, and nlohmann/json, which builds
// the whole document in memory first (as ordered_json, so that the keys
// keep the document's order) and then streams it out.
//
//   json_libs rapidjson|nlohmann FILE... > out.json
//
// The files are scanned as vintra scans them (one thread, no read-ahead),
// then the document is written to standard output: by vintra's own
// write_json, or built and written by nlohmann/json from the same calls.
// Standard error gets the time of the writing alone; run it under /usr/bin/time
// -f %M for the peak memory of the whole run. Both write the same bytes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/files.h"
#include "classification/scan.h"
#include "driver/run.h"
#include "writers/export.h"
#include "writers/json_document.h"
#include "writers/xref_view.h"

namespace vintra {
namespace {

// The calls of RapidJSON's Writer, building an ordered_json document.
class nlohmann_builder {
 public:
  nlohmann::ordered_json root;
  void StartObject() {
    stack_.push_back(add(nlohmann::ordered_json::object()));
  }
  void EndObject() { stack_.pop_back(); }
  void StartArray() { stack_.push_back(add(nlohmann::ordered_json::array())); }
  void EndArray() { stack_.pop_back(); }
  void Key(const char* s, unsigned n) { key_.assign(s, n); }
  void String(const char* s, unsigned n) { add(std::string(s, n)); }
  void Int64(long n) { add(n); }
  void Null() { add(nullptr); }

 private:
  nlohmann::ordered_json* add(nlohmann::ordered_json&& v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    nlohmann::ordered_json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    nlohmann::ordered_json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  std::vector<nlohmann::ordered_json*> stack_;
  std::string key_;
};

int run(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "rapidjson") != 0 &&
                   std::strcmp(argv[1], "nlohmann") != 0)) {
    std::fputs("usage: json_libs rapidjson|nlohmann FILE...\n", stderr);
    return 2;
  }
  const bool rapid = std::strcmp(argv[1], "rapidjson") == 0;
  static run_state r;
  std::FILE* words = std::fopen(VINTRA_SOURCE_DIR "/res_word.txt", "r");
  if (words == nullptr) return 1;
  load_reserved_words(r.words, words);
  std::fclose(words);
  r.records.record_file = std::tmpfile();
  // The notes of functions defined twice are not what is measured.
  r.err = std::fopen("/dev/null", "w");
  scan_context scan = r.scan();
  scan.out = nullptr;
  for (int i = 2; i < argc; ++i) {
    std::string dir, name;
    split_path(argv[i], dir, name);
    std::FILE* f = open_regular_file(argv[i]);
    if (f == nullptr) continue;
    r.opts.include_paths[0] = dir;
    r.modules.cur_module = r.modules.add(name, argv[i], 0);
    scan_file(scan, f);
    std::fclose(f);
  }
  r.records.record_out.end();
  r.record_view.map(r.records.record_file);
  const name_orders orders =
      sort_by_name(r.syms.functions_root, r.syms.globals_root, 1);
  const xref_view xref = view_of(r, orders);
  const auto start = std::chrono::steady_clock::now();
  const call_graph graph = make_call_graph(xref);
  if (rapid) {
    write_json(stdout, xref, graph, 1);
  } else {
    nlohmann_builder b;
    json_document<nlohmann_builder>(b, xref, graph).write();
    // Streamed out of the document, not made into one string first.
    std::fflush(stdout);
    std::ios::sync_with_stdio(false);
    std::cout << b.root << '\n';
    std::cout.flush();
  }
  std::fflush(stdout);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  std::fprintf(stderr, "%s: document written in %.3f s\n", argv[1], seconds);
  return 0;
}

}  // namespace
}  // namespace vintra

int main(int argc, char** argv) { std::_Exit(vintra::run(argc, argv)); }

// Microbenchmarks of the hot path: the line scanner with identifier
// classification on a generated C corpus held in a temporary file, the
// report sections on top of it, and the reserved-word look-up against a
// deep word tree. Each reports bytes (or identifiers) per second, so a change
// to the hot path can be judged in seconds:
//
//   build-bench/bench/scan_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "classification/scan.h"
#include "driver/run.h"
#include "reswords/word_tree.h"
#include "writers/report.h"
#include "writers/xref_view.h"

namespace vintra {
namespace {

// A small deterministic generator (the corpus must not change between runs).
struct lcg {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  std::uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
};

const char* const kTypes[] = {"int",  "long",        "char", "unsigned",
                              "void", "struct item", "FILE", "size_type"};

// Appends the pieces in order (numbers as decimal text).
struct text_builder {
  std::string& out;
  text_builder& operator<<(std::string_view s) {
    out.append(s);
    return *this;
  }
  text_builder& operator<<(std::uint32_t n) {
    char buf[16];
    const int len = std::snprintf(buf, sizeof buf, "%u", n);
    out.append(buf, static_cast<std::size_t>(len));
    return *this;
  }
};

// Kernel-style C: includes, macros, a typedef, a struct, globals, then
// function definitions with the opening brace on a line of its own, holding
// locals, calls, member chains, comments and literals.
std::string generate_corpus(std::size_t target_bytes) {
  lcg rng;
  std::string c;
  c.reserve(target_bytes + 4096);
  text_builder b{c};
  b << "#include <stdio.h>\n#include \"missing_local.h\"\n"
    << "#define LIMIT(a, b) ((a) < (b) ? (a) : (b))\n"
    << "typedef unsigned long size_type;\n"
    << "struct item {\n\tint count;\n\tstruct item *next;\n\tchar "
       "name[32];\n};\n";
  const std::uint32_t kGlobals = 400;
  const std::uint32_t kFunctions = 3000;
  for (std::uint32_t g = 0; g < kGlobals; ++g)
    b << kTypes[g % 4] << " global_" << g << " = " << g << ";\n";
  std::uint32_t f = 0;
  while (c.size() < target_bytes) {
    const std::uint32_t fn = f++ % kFunctions;
    b << "\n/*\n * fn_" << fn
      << "() - does its part; see the notes above.\n */\n"
      << "static " << kTypes[fn % 8] << " fn_" << fn
      << "(struct item *it, int arg_" << fn % 7 << ")\n{\n";
    const std::uint32_t locals = 2 + rng.below(5);
    for (std::uint32_t l = 0; l < locals; ++l)
      b << "\t" << kTypes[l % 3] << " local_" << l << " = 0;\n";
    const std::uint32_t statements = 8 + rng.below(20);
    for (std::uint32_t s = 0; s < statements; ++s) {
      const std::uint32_t local = rng.below(locals);
      switch (rng.below(6)) {
        case 0:
          // Library calls: the call tree stays shallow, as in real code.
          b << "\tlocal_" << local << " = helper_" << rng.below(200)
            << "(it, global_" << rng.below(kGlobals) << ");\n";
          break;
        case 1:
          b << "\tif (it->next->count > LIMIT(local_" << local
            << ", 0x1F))\n\t\tit->count += 10L; /* adjust */\n";
          break;
        case 2:
          b << "\tfor (local_" << local << " = 0; local_" << local
            << " < 42; local_" << local
            << "++)\n\t\tprintf(\"%d: %s\\n\", it->count, it->name);\n";
          break;
        case 3:
          b << "\tglobal_" << rng.below(kGlobals) << " += local_" << local
            << " * 1.5e3f; // scaled\n";
          break;
        case 4:
          b << "\twhile (it != NULL && arg_" << fn % 7
            << "--) {\n\t\tit = it->next;\n\t}\n";
          break;
        default:
          b << "\treturn_value(local_" << local << ", '\\'', \"x\");\n";
          break;
      }
    }
    b << "\treturn local_0;\n}\n";
  }
  return c;
}

const std::string& corpus() {
  static const std::string text = generate_corpus(4u << 20);
  return text;
}

std::FILE* corpus_file() {
  static std::FILE* f = [] {
    std::FILE* t = std::tmpfile();
    std::fwrite(corpus().data(), 1, corpus().size(), t);
    std::fflush(t);
    return t;
  }();
  return f;
}

// n words in ascending order, none of which the corpus uses: the shape
// learn mode leaves behind on a large project, a tree as deep as the file.
std::vector<std::string> sorted_learned_words(int n) {
  std::vector<std::string> words;
  for (int i = 0; i < n; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c_learned_%05d", 'a' + i * 26 / n, i);
    words.emplace_back(buf);
  }
  return words;
}

// A run ready to scan: reserved words from the project's res_word.txt plus
// extra_words sorted learned words, output and record file to throwaways.
struct bench_run {
  explicit bench_run(int extra_words) {
    std::FILE* words = std::fopen(VINTRA_SOURCE_DIR "/res_word.txt", "r");
    if (words == nullptr) {
      std::perror(VINTRA_SOURCE_DIR "/res_word.txt");
      std::abort();
    }
    load_reserved_words(run.words, words);
    std::fclose(words);
    for (const std::string& w : sorted_learned_words(extra_words))
      find_word(run.words, w, true);
    run.records.record_file = std::tmpfile();
    run.out = std::fopen("/dev/null", "w");
    run.modules.cur_module = run.modules.add("corpus.c");
  }
  ~bench_run() {
    std::fclose(run.records.record_file);
    std::fclose(run.out);
  }
  void scan() {
    std::FILE* f = corpus_file();
    std::rewind(f);
    scan_context scan = run.scan();
    scan_file(scan, f);
  }
  run_state run;
};

// Scanner and classification, from a fresh run each time.
void BM_ScanCorpus(benchmark::State& state) {
  const int extra_words = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto* b = new bench_run(extra_words);
    state.ResumeTiming();
    b->scan();
    state.PauseTiming();
    delete b;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(corpus().size()));
  state.SetLabel(std::to_string(extra_words) + " learned words");
}
BENCHMARK(BM_ScanCorpus)->Arg(0)->Arg(30000)->Unit(benchmark::kMillisecond);

// Scanning and the whole report of -x and the call tree.
void BM_ScanAndReport(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* b = new bench_run(0);
    state.ResumeTiming();
    b->scan();
    run_state& run = b->run;
    std::fflush(run.records.record_file);
    const name_orders orders = sort_by_name(
        run.syms.functions_root, run.syms.globals_root, verbose_threads());
    const xref_view xref = view_of(run, orders);
    {
      listing_sections listing(run.out, xref, 79, verbose_threads());
      listing.print_globals();
      listing.print_summary();
      listing.print_verbose();
    }
    print_call_tree(run.out, xref, 79);
    state.PauseTiming();
    delete b;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(corpus().size()));
}
BENCHMARK(BM_ScanAndReport)->Unit(benchmark::kMillisecond);

// The reserved-word look-up of identifiers already seen, against the
// keyword tree alone and with 30,000 sorted learned words below it: the
// cost per identifier must not grow with the tree's depth.
void BM_FindWordRepeated(benchmark::State& state) {
  bench_run b(static_cast<int>(state.range(0)));
  std::vector<std::string> probes;
  for (std::uint32_t i = 0; i < 5000; ++i) {
    std::string local, fn;
    text_builder{local} << "local_" << i % 9;
    text_builder{fn} << "fn_" << i;
    probes.push_back(local);
    probes.push_back(fn);
    probes.push_back(i % 3 ? "int" : "return");
  }
  for (const std::string& p : probes) find_word(b.run.words, p, false);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find_word(b.run.words, probes[i], false));
    if (++i == probes.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FindWordRepeated)->Arg(0)->Arg(30000);

}  // namespace
}  // namespace vintra

BENCHMARK_MAIN();

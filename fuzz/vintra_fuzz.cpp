// Fuzz target: the whole run, from the reserved words to the last report
// section, on arbitrary bytes.
//
// Input layout: the first byte chooses the options (one bit each, below); the
// rest is split at the separator line "\n@@@@\n" into the source file a.c, the
// header h.h that it may include, and res_word.txt. Missing parts are empty,
// except res_word.txt, which is then the shipped word file. The files are
// written to a private directory and the run is started with argv[0] in that
// directory, so the program reads that res_word.txt.
//
// Every run must end with status 0, write nothing on standard error but the
// notes of functions defined more than once (every file exists and is
// readable) and end its report with a form feed line;
// made with and without a second thread reading ahead, the reports must be
// the same.
//
// Then the call tree alone (-t) is drawn once more, with the tree options
// that a hash of the whole input picks: callee or caller trees (--reverse),
// --brief or a small --depth (one of them always, so that the tree stays
// short whatever the call graph), and sometimes --start=main. That run ends
// with status 0, or 2 with the one note of a main that is not there.
//
// The same files are then written as a JSON document, which RapidJSON's
// reader must accept (valid UTF-8 included), and as a DOT graph, cut by
// options the first byte chooses too, which must be well formed: every line
// one statement of the forms the graph is made of, every quoted ID closed,
// the braces balanced.
#include <fcntl.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"

#ifndef VINTRA_RES_WORD_FILE
#error "VINTRA_RES_WORD_FILE must name the shipped res_word.txt"
#endif

namespace {

constexpr std::string_view kSeparator = "\n@@@@\n";

std::string work_dir;
std::string shipped_words;

void remove_work_dir() {
  if (work_dir.empty()) return;
  for (const char* name : {"a.c", "h.h", "res_word.txt"})
    ::unlink((work_dir + "/" + name).c_str());
  ::rmdir(work_dir.c_str());
}

void write_file(const std::string& name, std::string_view text) {
  const std::string path = work_dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Include lines may name any path; the pseudo-files of the kernel are regular
// files of unbounded or endless length, and reading them is no test of the
// program.
bool names_pseudo_files(std::string_view text) {
  return text.find("proc/") != std::string_view::npos ||
         text.find("sys/") != std::string_view::npos;
}

// The report with the text after every "Printed on:" dropped.
std::string without_dates(std::string_view report) {
  std::string out;
  constexpr std::string_view kDate = "Printed on:";
  for (;;) {
    const std::size_t at = report.find(kDate);
    if (at == std::string_view::npos) break;
    const std::size_t eol = report.find('\n', at);
    out.append(report.substr(0, at + kDate.size()));
    report.remove_prefix(eol == std::string_view::npos ? report.size() : eol);
  }
  out.append(report);
  return out;
}

// The note of a tree drawn in full that grows past a million lines.
constexpr std::string_view kLongTreeNote =
    "vintra: the call tree has passed 1000000 lines; --brief or --depth=N "
    "keeps it short\n";

// Standard error without the notes of functions defined more than once.
std::string without_redefinitions(std::string_view err) {
  std::string rest;
  while (!err.empty()) {
    const std::size_t eol = err.find('\n');
    const std::string_view line =
        err.substr(0, eol == std::string_view::npos ? err.size() : eol + 1);
    err.remove_prefix(line.size());
    if (!line.starts_with("vintra: ") ||
        line.find("() is also defined at ") == std::string_view::npos ||
        !line.ends_with("; the report describes the later one\n"))
      rest.append(line);
  }
  return rest;
}

// FNV-1a over the input: the pick of tree options.
unsigned input_hash(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h ^ (h >> 16);
}

struct run_result {
  int status;
  std::string out;
  std::string err;
};

run_result run_vintra(const std::vector<const char*>& argv, int threads) {
  char* out_text = nullptr;
  std::size_t out_size = 0;
  char* err_text = nullptr;
  std::size_t err_size = 0;
  int status;
  {
    vintra::run_state run;
    run.scan_threads = threads;
    run.out = ::open_memstream(&out_text, &out_size);
    run.err = ::open_memstream(&err_text, &err_size);
    status = vintra::run_main(static_cast<int>(argv.size()), argv.data(), run);
    std::fclose(run.out);
    std::fclose(run.err);
  }
  run_result r{status, std::string(out_text, out_size),
               std::string(err_text, err_size)};
  std::free(out_text);
  std::free(err_text);
  return r;
}

[[noreturn]] void fail(const char* what, int status, std::string_view out,
                       std::string_view err) {
  std::fprintf(stderr, "vintra_fuzz: %s (status %d)\n--- stderr:\n%.*s\n", what,
               status, static_cast<int>(err.size()), err.data());
  std::fprintf(stderr, "--- last bytes of stdout:\n%.*s\n",
               static_cast<int>(out.size() < 400 ? out.size() : 400),
               out.data() + (out.size() < 400 ? 0 : out.size() - 400));
  std::abort();
}

// The tokens of one line of DOT text: quoted IDs (kept with their quotes),
// bare words, "->" and the single characters of the language. False when a
// quote is not closed or a character belongs to none of these.
bool dot_tokens(std::string_view line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    const std::size_t start = i;
    if (c == ' ') {
      ++i;
      continue;
    }
    if (c == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i)
        if (line[i] == '\\') ++i;
      if (i >= line.size()) return false;
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      while (
          i < line.size() &&
          (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
        ++i;
    } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '>') {
      i += 2;
    } else if (std::string_view("{}[]=,;").find(c) != std::string_view::npos) {
      ++i;
    } else {
      return false;
    }
    tokens.push_back(line.substr(start, i - start));
  }
  return true;
}

bool is_id(std::string_view t) {
  return !t.empty() &&
         std::string_view("{}[]=,;-").find(t[0]) == std::string_view::npos;
}

// Whether text is a digraph of statements one to a line: "subgraph ID {",
// "}", "ID=ID;", a node "ID [attributes];" or "ID;", an edge "ID -> ID;"
// (attributes "ID=ID" separated by ","), with the braces balanced.
bool well_formed_dot(std::string_view text, std::string& why) {
  if (!text.starts_with("digraph \"calls\" {\n") || !text.ends_with("}\n")) {
    why = "not one digraph";
    return false;
  }
  int depth = 0;
  std::vector<std::string_view> t;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol + 1);
    why = "line: " + std::string(line);
    if (depth == 0 && line != "digraph \"calls\" {") return false;
    if (!dot_tokens(line, t) || t.empty()) return false;
    if (t.back() == "{") {
      if (depth != 0 && (t.size() != 3 || t[0] != "subgraph" || !is_id(t[1])))
        return false;
      ++depth;
      continue;
    }
    if (t.size() == 1 && t[0] == "}") {
      if (--depth == 0 && !text.empty()) {
        why = "text after the graph";
        return false;
      }
      continue;
    }
    if (t.back() != ";") return false;
    std::size_t k = 0;
    if (t.size() == 4 && is_id(t[0]) && t[1] == "=" && is_id(t[2])) continue;
    if (!is_id(t[k++])) return false;
    if (t[k] == "->") {
      if (!is_id(t[k + 1])) return false;
      k += 2;
    }
    if (t[k] == "[") {
      do {
        ++k;
        if (k + 3 > t.size() || !is_id(t[k]) || t[k + 1] != "=" ||
            !is_id(t[k + 2]))
          return false;
        k += 3;
      } while (t[k] == ",");
      if (t[k++] != "]") return false;
    }
    if (k != t.size() - 1) return false;
  }
  if (depth != 0) {
    why = "braces not balanced";
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/vintra_fuzz.XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  work_dir = tmpl;
  std::atexit(remove_work_dir);
  std::ifstream in(VINTRA_RES_WORD_FILE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  shipped_words = text.str();
  if (shipped_words.empty()) {
    std::fprintf(stderr, "vintra_fuzz: cannot read %s\n", VINTRA_RES_WORD_FILE);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return -1;
  const unsigned bits = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = rest.find(kSeparator);
    if (at == std::string_view::npos || parts.size() == 2) {
      parts.push_back(rest);
      break;
    }
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  parts.resize(3);
  const bool own_words = parts[2].data() != nullptr;
  if (names_pseudo_files(parts[0]) || names_pseudo_files(parts[1])) return -1;

  write_file("a.c", parts[0]);
  write_file("h.h", parts[1]);
  write_file("res_word.txt", own_words ? parts[2] : shipped_words);

  const std::string argv0 = work_dir + "/vintra";
  const std::string source = work_dir + "/a.c";
  std::vector<const char*> argv = {argv0.c_str()};
  if (bits & 0x01) argv.push_back("-x");
  if (bits & 0x02) argv.push_back("-t");
  if (bits & 0x04) argv.push_back("-s");
  if (bits & 0x08) argv.push_back("-w");
  if (bits & 0x10) argv.push_back("-i");
  if (bits & 0x20) argv.push_back("-n");
  if (bits & 0x40) argv.push_back("-o");
  if (bits & 0x80) {
    argv.push_back("-f");
    argv.push_back("\\n\\f\\n-x");
  }
  argv.push_back(source.c_str());

  // The run is made twice: with the files read and lexed ahead by a second
  // thread, and read line by line as they are scanned. The reports must
  // be the same (the date line aside, which may change between the runs).
  std::string reports[2];
  for (int threads = 1; threads <= 2; ++threads) {
    const run_result r = run_vintra(argv, threads);
    const std::string_view out = r.out;
    if (r.status != 0) fail("exit status is not 0", r.status, out, r.err);
    const std::string err = without_redefinitions(r.err);
    if (!err.empty() && err != kLongTreeNote)
      fail("message on standard error", r.status, out, r.err);
    if (out.size() < 2 || out.substr(out.size() - 2) != "\f\n")
      fail("report does not end with a form feed line", r.status, out, r.err);
    if (out.find("Module 1: a.c\n") == std::string_view::npos)
      fail("source file summary lacks the module line", r.status, out, r.err);
    reports[threads - 1] = without_dates(out);
  }
  if (reports[0] != reports[1])
    fail("the file read ahead gives another report", 0, reports[1], "");

  const unsigned pick = input_hash(data, size);
  std::vector<const char*> tree_argv = {argv0.c_str(), "-t"};
  if (pick & 1) tree_argv.push_back("--reverse");
  switch ((pick >> 1) & 3) {
    case 0:
      tree_argv.push_back("--brief");
      break;
    case 1:
      tree_argv.push_back("--depth=0");
      break;
    case 2:
      tree_argv.insert(tree_argv.end(), {"--brief", "--depth=2"});
      break;
    default:
      tree_argv.push_back("--depth=3");
      break;
  }
  const bool start_main = (pick >> 3) & 1;
  if (start_main) tree_argv.push_back("--start=main");
  tree_argv.push_back(source.c_str());
  const run_result tree = run_vintra(tree_argv, 1);
  const std::string err = without_redefinitions(tree.err);
  const bool no_main = start_main && tree.status == 2 &&
                       err == "vintra: --start: no function 'main'\n";
  if (tree.status != 0 && !no_main)
    fail("the tree alone: exit status is not 0", tree.status, tree.out,
         tree.err);
  if (!no_main && !err.empty() && err != kLongTreeNote)
    fail("the tree alone: message on standard error", tree.status, tree.out,
         tree.err);
  if (!tree.out.ends_with("\f\n"))
    fail("the tree alone: report does not end with a form feed line",
         tree.status, tree.out, tree.err);

  // The document, with the options that choose what is read.
  std::vector<const char*> json_argv = {argv0.c_str(), "--format=json"};
  if (bits & 0x10) json_argv.push_back("-i");
  if (bits & 0x20) json_argv.push_back("-n");
  json_argv.push_back(source.c_str());
  const run_result json = run_vintra(json_argv, 2);
  if (json.status != 0 || !without_redefinitions(json.err).empty())
    fail("the JSON run fails", json.status, json.out, json.err);
  rapidjson::Reader reader;
  rapidjson::StringStream in(json.out.c_str());
  rapidjson::BaseReaderHandler<> ignore;
  const rapidjson::ParseResult parsed =
      reader.Parse<rapidjson::kParseValidateEncodingFlag |
                   rapidjson::kParseIterativeFlag>(in, ignore);
  if (!parsed)
    fail(rapidjson::GetParseError_En(parsed.Code()), 0, json.out, "");
  if (json.out.find('\n') != json.out.size() - 1)
    fail("the JSON document is not one line", 0, json.out, "");

  // The graph, cut as the first byte chooses.
  std::vector<const char*> dot_argv = {argv0.c_str(), "--format=dot"};
  if (bits & 0x01) dot_argv.push_back("--reverse");
  if (bits & 0x02) dot_argv.push_back("--depth=1");
  if (bits & 0x04) dot_argv.push_back("--start=main");
  if (bits & 0x10) dot_argv.push_back("-i");
  if (bits & 0x20) dot_argv.push_back("-n");
  dot_argv.push_back(source.c_str());
  const run_result dot = run_vintra(dot_argv, 2);
  const std::string dot_err = without_redefinitions(dot.err);
  const bool dot_no_main = dot_err == "vintra: --start: no function 'main'\n";
  if (!(dot.status == 0 && dot_err.empty()) &&
      !(dot.status == 2 && (bits & 0x04) && dot_no_main))
    fail("the DOT run fails", dot.status, dot.out, dot.err);
  std::string why;
  if (!well_formed_dot(dot.out, why)) fail(why.c_str(), 0, dot.out, "");
  return 0;
}

// Classification reads ahead to the ")" that closes the "(" after a name
// outside any function, and remembers where every "(" it passed closes, so
// that a long line of names and "(", or many lines of them, is not searched
// again for every name. What is filed must be what a fresh search for each
// name would give.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../scanner/scan_run.h"

namespace vintra {
namespace {

std::string scan(const std::string& text) {
  scan_run s({"int", "void", "define"});
  s.scan(text);
  const run_state& run = s.run;
  std::string result;
  for (const auto& [name, v] : sorted_globals(run.syms.globals_root)) {
    result += std::string(name) + "@";
    for (std::size_t i = 0; i < v->lines.size(); ++i)
      result.append(i ? "," : "").append(std::to_string(v->lines[i].line));
    result += " ";
  }
  for (const func_rec* f : sorted_functions(run.syms.functions_root)) {
    result += std::string(f->name) + ":" + std::to_string(f->line) + "/";
    for (const line_ref& r : f->users) result += std::to_string(r.line) + ";";
    result += " ";
  }
  return result;
}

TEST(ReadAhead, RememberedSearchesFileWhatFreshOnesWould) {
  struct Case {
    const char* name;
    std::string source;
    std::string filed;
  };
  const Case cases[] = {
      {"one line: the inner names find their closes from the outer search",
       "f(g(h()) k) m;\nint after;\n", "after@2 f@1 g@1 h@1 k@1 m@1 "},
      {"one line: the outer name is a declaration, the rest is skipped",
       "f(g(h()), k);\nint after;\n", "after@2 f:-1/1; "},
      {"one line: names after the ')' search afresh; the last reads to the end",
       "a(b) x, c(d); e(\nint after;\n", "a@1 b@1 e@1 x@1 c:-1/1; "},
      {"one line without a close: the file ends while reading ahead",
       "f(g(h(\nint after;\n", "f@1 g@1 h@1 "},
      {"lines: the inner names find their closes from the outer search",
       "a(\nb(\nc(\n) x\n) y\n) z\nint w;\n", "a@1 b@2 c@3 w@7 x@4 y@5 z@6 "},
      {"lines: a remembered search, then a declaration across lines",
       "a(\nb(\n) x\n) y\nc(\nd(\n)), e;\nint z;\n",
       "a@1 b@2 e@7 x@3 y@4 z@8 c:-1/5; "},
      {"lines: a remembered close ends a macro declaration",
       "a(\n#define b(\n) x\n) y\nint z;\n", "a@1 x@3 y@4 z@5 b:-1/2; "},
      {"lines: a definition after reading ahead; its lines are scanned",
       "a(\nb(\n)\n)\n{\n  use;\n}\nint z;\n", "use@6 z@8 a:1/ b:0/2; "},
      {"lines: the file ends while reading ahead", "a(\nb(\nc\n", "a@1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan(c.source), c.filed);
  }
}

}  // namespace
}  // namespace vintra

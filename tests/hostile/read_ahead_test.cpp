// Classification reads ahead to the first ")" after a name outside any
// function, and remembers both its search along the current line and the
// line a read-ahead found, so that a long line of names and "(", or many
// lines of them, is not searched again for every name. What is filed must
// be what a fresh search for each name would give.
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
      {"one line: every name meets the same ')', followed by a name",
       "f(g(h() k;\nint after;\n", "after@2 f@1 g@1 h@1 k@1 "},
      {"one line: the first name is a declaration, the rest is skipped",
       "f(g(h(), k;\nint after;\n", "after@2 k@1 f:-1/1; "},
      {"one line: names after the ')' search afresh; the last reads to the end",
       "a(b) x, c(d); e(\nint after;\n", "a@1 b@1 e@1 x@1 c:-1/1; "},
      {"one line without ')': the file ends while reading ahead",
       "f(g(h(\nint after;\n", "f@1 g@1 h@1 "},
      {"lines: each name reads ahead to the same ')', followed by a name",
       "a(\nb(\nc(\n) x\nint y;\n", "a@1 b@2 c@3 x@4 y@5 "},
      {"lines: a remembered read-ahead, then a declaration across lines",
       "a(\nb(\n) x\nc(\nd(\n), e;\nint z;\n", "a@1 b@2 e@6 x@3 z@7 c:-1/4; "},
      {"lines: a declaration right after a remembered read-ahead",
       "a(\nb(\n) x\nc(\n), e;\nint z;\n", "a@1 b@2 e@5 x@3 z@6 c:-1/4; "},
      {"lines: a remembered read-ahead ends a macro declaration",
       "a(\n#define b(\n) x\nint z;\n", "a@1 x@3 z@4 b:-1/2; "},
      {"lines: a definition after reading ahead; its lines are scanned",
       "a(\nb(\n)\n{\n  use;\n}\nint z;\n", "use@5 z@7 a:1/ b:0/2; "},
      {"lines: the file ends while reading ahead", "a(\nb(\nc\n", "a@1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan(c.source), c.filed);
  }
}

}  // namespace
}  // namespace vintra

// Classification reads ahead to the ")" that closes the "(" after a name
// outside any function, and remembers where every "(" it passed closes, so
// that a long line of names and "(", or many lines of them, is not searched
// again for every name. What is filed must be what a fresh search for each
// name would give.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/dump.h"
#include "support/scan_run.h"

namespace vintra {
namespace {

using testing_util::dump_functions;
using testing_util::dump_globals;
using testing_util::scan_run;

// The globals with their lines, then the functions with their lines of
// definition and their users.
std::string scan(const std::string& text) {
  scan_run s({"int", "void", "define"});
  s.scan(text);
  const std::string globals = dump_globals(s.run.syms.globals_root, "l");
  const std::string functions = dump_functions(s.run.syms.functions_root, "du");
  return globals.empty() || functions.empty() ? globals + functions
                                              : globals + " " + functions;
}

TEST(ReadAhead, RememberedSearchesFileWhatFreshOnesWould) {
  struct Case {
    const char* name;
    std::string source;
    std::string filed;
  };
  const Case cases[] = {
      {"one line: the inner names find their closes from the outer search",
       "f(g(h()) k) m;\nint after;\n",
       "after{l2} f{l1} g{l1} h{l1} k{l1} m{l1}"},
      {"one line: the outer name is a declaration, the rest is skipped",
       "f(g(h()), k);\nint after;\n", "after{l2} f{d-1 u1}"},
      {"one line: names after the ')' search afresh; the last reads to the end",
       "a(b) x, c(d); e(\nint after;\n", "a{l1} b{l1} e{l1} x{l1} c{d-1 u1}"},
      {"one line without a close: the file ends while reading ahead",
       "f(g(h(\nint after;\n", "f{l1} g{l1} h{l1}"},
      {"lines: the inner names find their closes from the outer search",
       "a(\nb(\nc(\n) x\n) y\n) z\nint w;\n",
       "a{l1} b{l2} c{l3} w{l7} x{l4} y{l5} z{l6}"},
      {"lines: a remembered search, then a declaration across lines",
       "a(\nb(\n) x\n) y\nc(\nd(\n)), e;\nint z;\n",
       "a{l1} b{l2} e{l7} x{l3} y{l4} z{l8} c{d-1 u5}"},
      {"lines: a remembered close ends a macro declaration",
       "a(\n#define b(\n) x\n) y\nint z;\n",
       "a{l1} x{l3} y{l4} z{l5} b{d-1 u2}"},
      {"lines: a definition after reading ahead; its lines are scanned",
       "a(\nb(\n)\n)\n{\n  use;\n}\nint z;\n", "use{l6} z{l8} a{d1} b{d0 u2}"},
      {"lines: the file ends while reading ahead", "a(\nb(\nc\n", "a{l1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan(c.source), c.filed);
  }
}

}  // namespace
}  // namespace vintra

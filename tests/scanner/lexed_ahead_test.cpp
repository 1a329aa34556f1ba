// A file lexed ahead (on the helper thread, in a real run) must be scanned
// exactly as a file read line by line: the same records, globals, output
// and declaration state, also where classification moves the walk to a
// later line, cuts a line, or leaves the comment state other than the lexer
// expected it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classification/scan.h"
#include "support/dump.h"
#include "support/scan_run.h"

namespace vintra {
namespace {

using testing_util::dump_functions;
using testing_util::dump_globals;
using testing_util::scan_run;

// Everything a scan leaves behind that the report is made from.
std::string scan_result(scan_run& r) {
  std::string result = dump_globals(r.run.syms.globals_root) + "\n" +
                       r.output() + "\n" + r.record_bytes() + "\n" +
                       dump_functions(r.run.syms.functions_root);
  const decl_state& d = r.run.decl;
  for (int v :
       {d.decl_type, d.tag_type, d.typedef_pending, d.in_init, d.in_braces,
        d.in_brackets, d.in_parens, d.in_param_list, d.after_scope})
    result += " " + std::to_string(v);
  return result;
}

// Everything lexing leaves for the scan, as text.
std::string dump(const lexed_file& f) {
  std::string out;
  for (const lexed_line& l : f.lines)
    out += std::to_string(l.offset_and_states) + "," +
           std::to_string(l.first_event) + "," + std::to_string(l.first_name) +
           " ";
  out += "|";
  for (const lex_event& e : f.out.events)
    out += std::to_string(e.pos) + ":" +
           std::to_string(static_cast<int>(e.kind)) + ":" +
           std::to_string(static_cast<int>(e.c)) + ":" +
           std::to_string(e.flags) + " ";
  out += "|";
  for (const lex_name& n : f.out.names)
    out += std::to_string(n.hash) + ":" + std::to_string(n.first_len) + ":" +
           std::to_string(n.aux) + " ";
  out += "|" + f.out.chains + "|";
  for (const lexed_include& i : f.includes) out += i.name + i.closing + " ";
  return out;
}

// Lexes text as a run does (where it lies, in a buffer with one byte free
// after it), checks that this gives what lexing line by line through a
// reader gives and leaves the text as it was, then scans it.
void scan_lexed(scan_run& r, const std::string& text) {
  auto bytes = std::make_unique_for_overwrite<char[]>(text.size() + 1);
  std::memcpy(bytes.get(), text.data(), text.size());
  lexed_file lexed;
  lex_text(bytes.get(), text.size(), lexed);
  EXPECT_EQ(std::string(bytes.get(), text.size()), text);
  {
    auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    line_reader by_reader(std::move(copy), text.size());
    lexed_file expected;
    lex_file(by_reader, expected);
    EXPECT_EQ(dump(lexed), dump(expected));
  }
  line_reader reader(std::move(bytes), text.size());
  scan_context scan = r.next_file();
  scan_file(scan, reader, lexed);
}

std::string long_line() {
  std::string s = "int f(void)\n{\n  g(";
  for (int i = 0; i < 700; ++i) s += "a" + std::to_string(i) + ", (b), ";
  return s + "c);\n}\n";
}

TEST(LexedAhead, ScansAsLineByLine) {
  const std::vector<std::string> texts = {
      // declarations whose ')' is on a later line, inside and outside bodies
      "int f(int a,\n  int b);\nint g(void)\n{\n  f(1,\n 2); x = 3;\n}\n",
      "int h(a,\n b) /* c\n */ ;\nint k;\n",
      "int p(int a, char *b), q(void); int r;\n#define D(x) ((x) + 1) x\n",
      // an include line cut after its name: its "/*" opens no comment
      "#include \"none.h\" /* x\nint a;\n*/ int b;\n",
      "#pragma once /* y\nint p;\n",
      // comments and literals across lines, '#' inside them, escapes
      "/* a \"b\n # c */ int x;\n",
      "char *s = \"a\\\"b // c\"; int y;\nchar c = '\\'';\n",
      "char *u = \"abc\nint d;\n\"; int e;\n",
      "char *v = \"x\\\n\"; int w;\n",
      // "::" in and out of a body, continuation lines
      "void f()\n{\n  ::g = 1; a::b = 2; :: h = 3;\n}\n::z = 1;\n",
      "#define M(x) \\\n  (x + y)\nint z;\n#define N 1 \\ 2\nint q;\n",
      // number tails, member chains, (*p).x
      "int a = 0x1F + 10L; float b = 1.5e3f; int c = 2int;\n",
      "void f()\n{\n  p->q.r = (*s).t; u.v->w; x- >y;\n}\n",
      // line ends: none at the end, CR LF, a NUL inside a line, a CR
      // without a LF, empty lines, an include line ended by CR LF
      "int last",
      "int a;\r\nint b;\r\nvoid f(void)\r\n{\r\n  a = b;\r\n}\r\n",
      std::string("int a\0b;\nint c;\n", 16),
      "int a;\rint b;\n\n\r\n\r\nint c;\r",
      "#include \"a.h\"\r\n#include <b.h>\n  include \"c.h\"\nint d;\r\n",
      // type names made while scanning
      "typedef int T;\nstruct S { T x; };\nT v;\nenum E { A, B } e;\n",
      // '#' in a comment or literal still marks a directive; a continued
      // line keeps the directive; "::" before a local name, and its mark
      // dropped at a line that ends in a comment
      "/* # */ int f(a) b;\nchar *s = \"#\"; g(a) c;\n",
      "#define N 1 \\\nh(a) b\nint k;\n",
      // the line feed ends a definition and the "::" mark
      "#define A 1\n(b);\nvoid f()\n{\n  int g;\n  x = ::\n  g;\n}\n",
      "void f()\n{\n  int g;\n  ::g = 1;\n  g = 2;\n  h ::+ // c\n  g = "
      "3;\n}\n",
      // initializers, brackets and lists in a body
      "void g(void)\n{\n  int a = 1, b, c[2] = {3, 4}, *d;\n  b = a; d = "
      "c;\n}\n",
      // lines without names (not copied for the walk) between and inside
      // declarations and bodies, and within a declaration's read-ahead
      "int f(int a\n,\n)\n;\nint g(void)\n{\n{\n}\n}\n};\n#\nint "
      "h;\n(\n);\nint k(\n)\n{\n}\n",
      // functions, calls, braces
      "int main()\n{\n  foo(1);\n  bar();\n  { int i; i = main(); }\n}\n"
      "int foo(int x)\n{\n  return x;\n}\n}\n",
      long_line(),
      // "//" inside literals and comments; quotes, backslashes and comments
      // directly after a name; a quote after a word that drops the line
      "char *u = \"http://x\"; int a; /* b // c */ int d;\n",
      "w = L\"s\" x; f = \"%\"PRIuMAX\"\\n\"; y/* c */ z; q// r\nint t;\n",
      "#define E x\\\nerror z\ny\n#pragma\"x z\n#include\"none.h\nint k;\n",
      "void f(void)\n{\n  g(L'a', \"b\"c);\n}\nint h;\n",
      // braces across the branches of conditional directives
      "void f(void)\n{\n#ifdef W\n  if (a) {\n#else\n  if (b) {\n#endif\n    "
      "g();\n  }\n}\n"
      "int h(void)\n{\n  k();\n}\n",
      "#if A\n{\n#elif B\n{{\n#else\n#endif\n}\nint "
      "f(void)\n{\n}\n#endif\n#else\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    scan_run by_line;
    by_line.scan(text);
    scan_run ahead;
    scan_lexed(ahead, text);
    EXPECT_EQ(scan_result(ahead), scan_result(by_line));
  }
}

TEST(LexedAhead, StateCarriesAcrossFilesTheSameWay) {
  const std::vector<std::string> files = {
      "int a /* open\n",    "comment */ , b;\nint f(x,\n",    "y);\n",
      "char *s = \"open\n", "\"; int g(void)\n{\n  a = b;\n", "}\n"};
  scan_run by_line;
  scan_run ahead;
  for (const std::string& text : files) {
    by_line.scan(text);
    scan_lexed(ahead, text);
  }
  EXPECT_EQ(scan_result(ahead), scan_result(by_line));
}

}  // namespace
}  // namespace vintra

/*
 * Scans small source texts and checks what the scan leaves behind, mostly the globals dump with
 * line numbers compared against an expected string. It also checks function record positions, the
 * declaration state kept between files, the lexer's report of the first name in a line, and quote
 * toggling. Every table case builds its own scan_run, so no symbols or state pass from one case to
 * the next. StateCarriesIntoTheNextFile uses one run for two scans on purpose, to show that an
 * open declaration survives between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "classification/scan.h"
#include "support/dump.h"
#include "support/scan_run.h"

namespace vintra {
namespace {

using testing_util::dump_globals;
using testing_util::scan_run;

struct ScanCase {
  const char* name;
  std::string source;
  std::string globals;  // names and lines of the globals afterwards
};

// Runs each case in a fresh scan_run, and SCOPED_TRACE tags any failure with the case name, so one
// failing row still lets the others run and report.
void check_globals(const ScanCase* begin, const ScanCase* end) {
  for (const ScanCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    scan_run r;
    r.scan(c->source);
    // The "l" key keeps only each global's line list, so types play no part here; the dump lists
    // names in ascending byte order.
    EXPECT_EQ(dump_globals(r.run.syms.globals_root, "l"), c->globals);
  }
}

// Outside a function body every identifier that is not reserved and not a
// function is filed as a global with its line, so the globals show which
// identifiers the walk handed on and on which line it saw them.
TEST(ScanFile, CommentsAndLiterals) {
  // Since the order is by bytes, uppercase names come first, as in "L{l1} v{l1} w{l1}" and
  // "PRIuMAX{l1} f{l1} g{l1}"; a number tail such as the L of 1L is never filed, so "n = 1L\"s\";
  // m" gives only m and n.
  const ScanCase cases[] = {
      {"line comment", "x = 1; // y\n", "x{l1}"},
      {"// inside a literal is part of it", "a = \"http://x\"; b\nc = 1;\n",
       "a{l1} b{l1} c{l2}"},
      {"// inside a block comment is part of it", "/* a // b */ c\nd\n",
       "c{l1} d{l2}"},
      {"// inside a character literal", "e = '/'; f = '//'; g\n",
       "e{l1} f{l1} g{l1}"},
      {"comment opened in a literal ends at its closing quote",
       "s = \"/*\"; t = u;\n", "s{l1} t{l1} u{l1}"},
      {"/*/ closes again at its own star", "/*/ text */ w\n", "text{l1} w{l1}"},
      {"block comment across lines", "/* a\n b */ c\n", "c{l2}"},
      {"// directly after an identifier", "y//c\n", "y{l1}"},
      {"/* directly after an identifier", "y/*c*/ z\n", "y{l1} z{l1}"},
      {"wide string literal", "v = L\"s\"; w\n", "L{l1} v{l1} w{l1}"},
      {"literals glued to a macro name", "f = \"%\"PRIuMAX\"\\n\"; g\n",
       "PRIuMAX{l1} f{l1} g{l1}"},
      {"character literal after a name", "c = u8'x'; d\n",
       "c{l1} d{l1} u8{l1}"},
      {"number tail then a literal", "n = 1L\"s\"; m\n", "m{l1} n{l1}"},
      {"escaped single quote", "c = '\\''; d = 1;\n", "c{l1} d{l1}"},
      {"escaped double quote", "e = \"a\\\"b\"; g = 1;\n", "e{l1} g{l1}"},
      {"escaped backslash before the closing quote", "e = \"a\\\\\"; g = 1;\n",
       "e{l1} g{l1}"},
      {"other quote inside a literal", "q = 'x\"'; r = 1;\n", "q{l1} r{l1}"},
      {"literal continued by a backslash", "s = \"ab\\\ncd\" ; t;\n",
       "s{l1} t{l2}"},
      {"literal left open carries on", "s = \"ab\ncd\" t;\n", "s{l1} t{l2}"},
  };
  check_globals(std::begin(cases), std::end(cases));
}

TEST(ScanFile, NumbersAndMemberChains) {
  // 300 characters, so the expected dump is the whole 300-character name followed by "{l1}",
  // showing the name is filed uncut.
  const std::string long_name(300, 'n');
  const ScanCase cases[] = {
      {"number tails", "n = 0x1F + 10L + 1.5e3f + 1e5 + x1;\n", "n{l1} x1{l1}"},
      {"_ ends a number tail", "n = 7a_b;\n", "b{l1} n{l1}"},
      {"member chains", "a.b = p->q->r;\n", "a.b{l1} p->q->r{l1}"},
      {"(*p).x", "(*p).x = (*q)->y;\n", "p.x{l1} q->y{l1}"},
      {"index ends a chain", "s.v[3] = k;\n", "k{l1} s.v{l1}"},
      {"identifier longer than 254", long_name + " = 1;\n", long_name + "{l1}"},
  };
  check_globals(std::begin(cases), std::end(cases));
}

TEST(ScanFile, LinesAndLineNumbers) {
  const ScanCase cases[] = {
      {"empty file", "", ""},
      {"last line with line end", "a\nb\n", "a{l1} b{l2}"},
      {"last line without line end", "a\nb", "a{l1} b{l2}"},
      {"empty lines count", "\n\n\nz\n", "z{l4}"},
      {"crlf", "a\r\nb\r\n", "a{l1} b{l2}"},
      {"NUL ends the line's text", std::string("a\0b\nc\n", 6), "a{l1} c{l2}"},
      {"long line read whole", std::string(400, ' ') + "far\nnear\n",
       "far{l1} near{l2}"},
      {"line longer than the read buffer",
       std::string(300000, ' ') + "far\nnear\n", "far{l1} near{l2}"},
      {"same name twice on a line", "a = a;\na;\n", "a{l1,2}"},
  };
  check_globals(std::begin(cases), std::end(cases));
}

TEST(ScanFile, DirectivesAndLineEnders) {
  const ScanCase cases[] = {
      {"error ends a directive line", "#error z\ny\n", "y{l2}"},
      {"# inside a literal makes a directive", "x = \"#\"; error z\n", "x{l1}"},
      {"# inside a comment makes a directive", "/* # */ error z\n", ""},
      {"error outside a directive is a word", "x = 1; error z\n",
       "x{l1} z{l1}"},
      {"directive ends with its line", "#x\nerror z\n", "x{l1} z{l2}"},
      {"# directly after an identifier", "x#error z\n", "x{l1} z{l1}"},
      {"pragma ends any line", "#pragma once x\ny; pragma w\n", "y{l2}"},
      {"include ends any line", "x include y\nw\n", "w{l2} x{l1}"},
      // The backslash keeps the next line a directive and its line feed
      // from ending the define: the macro text in parentheses stays
      // unclassified.
      {"continued define", "#define M(a) \\\n  (a + b)\nint x;\n", "x{l3}"},
      {"define ends at the line feed", "#define M(a) \n  (a + b)\nint x;\n",
       "a{l2} b{l2} x{l3}"},
      {"continued line stays a directive", "#define E \\\nerror z\ny\n",
       "E{l1} y{l3}"},
      {"backslash directly after a name continues the line",
       "#define E x\\\nerror z\ny\n", "E{l1} x{l1} y{l3}"},
      {"a quote after pragma opens no literal", "#pragma\"x z\ny\n", "y{l2}"},
  };
  check_globals(std::begin(cases), std::end(cases));
}

TEST(ScanFile, IncludeLineRestIsDropped) {
  scan_run r;
  r.run.opts.xref_quote_includes = 0;
  r.run.opts.xref_angle_includes = 0;
  r.scan("#include \"nothere_zz.h\" z\nw\n");
  EXPECT_EQ(dump_globals(r.run.syms.globals_root, "l"), "w{l2}");
  EXPECT_EQ(r.output(), "");
}

// A number tail is reserved but is no type word, and the text left in the
// identifier buffer (the cast's int) is not looked at again.
TEST(ScanFile, NumberTailIsNoKeyword) {
  // y_type is the expected global_type of y: 1 where a preceding int gives y its type, 0 where y
  // is filed untyped.
  struct Case {
    const char* source;
    int y_type;
  } cases[] = {
      {"10int y\n", 0},
      {"int y\n", 1},
      {"x = (int) 2L + y;\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    scan_run r;
    r.scan(c.source);
    EXPECT_EQ(r.global_type("y"), c.y_type);
  }
}

// record_pos stays -1 until the end-of-function step writes the body.
long record_pos_of(scan_run& r, const std::string& name) {
  // -2 marks a function with no record at all, so the tests can tell it apart from -1, a record
  // whose body was never written.
  const func_rec* f = find_func(r.run.syms, name, false, r.run.ctx());
  return f == nullptr ? -2 : f->record_pos;
}

// A case expecting no body still needs f's record to exist, because the check is for exactly -1
// and a missing f gives -2.
TEST(ScanFile, FunctionBodyEndsWhereDepthReturnsToZero) {
  struct Case {
    const char* name;
    std::string source;
    bool body_written;
    bool g_global;  // g at the end is filed as a global
  } cases[] = {
      {"plain body", "int f(void)\n{\n  int a;\n}\nint g;\n", true, true},
      {"braces in literals and comments do not count",
       "int f(void)\n{\n  s = \"{\"; /* { */ t = '{';\n}\nint g;\n", true,
       true},
      {"inner block does not end the body",
       "int f(void)\n{\n  {\n  }\n  int g;\n}\n", true, false},
      {"crlf line ends", "int f(void)\r\n{\r\n}\r\nint g;\r\n", true, true},
      {"stray brace before the function", "}\nint f(void)\n{\n}\nint g;\n",
       false, false},
      {"brace in a macro line counts",
       "#define OPEN {\nint f(void)\n{\n}\nint g;\n", false, false},
      {"file ends inside the body", "int f(void)\n{\n  int g;\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scan_run r;
    r.scan(c.source);
    if (c.body_written)
      EXPECT_GE(record_pos_of(r, "f"), 0);
    else
      EXPECT_EQ(record_pos_of(r, "f"), -1);
    // global_type gives -1 only when no global g exists, so this checks whether g was filed, not
    // its type; in the inner-block case g is declared inside the body and is not filed.
    EXPECT_EQ(r.global_type("g") != -1, c.g_global);
  }
}

TEST(ScanFile, ScopeOperatorInBodyMakesGlobal) {
  const ScanCase cases[] = {
      {"::g", "int f(void)\n{\n  int g;\n  ::g = 1;\n}\n", "g{l4}"},
      {":: then blank", "int f(void)\n{\n  int g;\n  :: g = 1;\n}\n", "g{l4}"},
      {"g alone is the local", "int f(void)\n{\n  int g;\n  g = 1;\n}\n", ""},
      {"a::b is no scope", "int f(void)\n{\n  int b;\n  a::b = 1;\n}\n",
       "a{l4}"},
      {":: outside a body", "int g;\n::g = 1;\n", "g{l1,2}"},
  };
  check_globals(std::begin(cases), std::end(cases));
}

TEST(ScanFile, StateCarriesIntoTheNextFile) {
  scan_run r;
  r.scan("int a\n");  // no ';': the declaration stays open
  EXPECT_EQ(r.run.decl.decl_type, 1);
  // The declaration left open by the first scan types b as 1, and its ';' closes the declaration,
  // so decl_type returns to 0.
  r.scan("b;\n");
  EXPECT_EQ(r.global_type("b"), 1);
  EXPECT_EQ(r.run.decl.decl_type, 0);
}

// The first name the lexer finds in a line from a given position: its
// text (a member chain's without its parentheses), the length of its base
// name (0 for a plain name) and where the walk goes on after it.
struct lexed_name {
  lex_kind kind;
  std::string text;
  std::size_t first_len;
  std::size_t end;
};

// Lexes from start with a fresh lex_state and lex_output, so no comment or literal state from
// earlier lines applies. The first event of kind name or number_tail is paired with the first
// entry in names. A chain's text comes from out.chain, so "(*p).x" from position 2 gives "p.x".
// When no such event exists, kind reset and end 0 are returned.
lexed_name first_name(const char* line, std::size_t start) {
  lex_output out;
  lex_state state;
  lex_line(line, state, out, start);
  for (const lex_event& ev : out.events) {
    if (ev.kind != lex_kind::name && ev.kind != lex_kind::number_tail) continue;
    const lex_name& n = out.names.front();
    const std::size_t end = out.end(ev, n);
    const std::string text = n.first_len == 0
                                 ? std::string(line + ev.pos, end - ev.pos)
                                 : std::string(out.chain(n));
    return {ev.kind, text, n.first_len, end};
  }
  return {lex_kind::reset, "", 0, 0};
}

// The end column is where the walk resumes: for "(*p).x;" from 2 it is 6, the ';' after x. A
// spaced "a- >b" or a lone '-' or '>' forms no chain, while "x.int" keeps the reserved word as a
// member.
TEST(LexName, IdentifierTable) {
  struct Case {
    const char* line;
    std::size_t start;
    const char* ident;
    std::size_t member_len;
    std::size_t end;  // where the walk goes on
  } cases[] = {
      {"x1_y = 2;", 0, "x1_y", 0, 4},
      {"a.b;", 0, "a.b", 1, 3},
      {"abc.d.e;", 0, "abc.d.e", 3, 7},
      {"p->q->r;", 0, "p->q->r", 1, 7},
      {"a.b->c;", 0, "a.b->c", 1, 6},
      {"(*p).x;", 2, "p.x", 1, 6},
      {"(*p)->x;", 2, "p->x", 1, 7},
      {"(p);", 1, "p", 0, 2},
      {"s.v[3]", 0, "s.v", 1, 3},
      {"f(a)", 0, "f", 0, 1},
      {"f(a)", 2, "a", 0, 3},
      {"a-b", 0, "a", 0, 1},
      {"a>b", 0, "a", 0, 1},
      {"a- >b", 0, "a", 0, 1},
      {"x.int", 0, "x.int", 1, 5},
      {"end", 0, "end", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.start));
    const lexed_name n = first_name(c.line, c.start);
    EXPECT_EQ(n.kind, lex_kind::name);
    EXPECT_EQ(n.text, c.ident);
    EXPECT_EQ(n.first_len, c.member_len);
    EXPECT_EQ(n.end, c.end);
  }
}

// start points just after the leading digit, so for "0x1F;" the tail runs from 1 to 4, stopping at
// ';'; in "7a_b" it ends at 2, before the '_'.
TEST(LexName, NumberTails) {
  struct Case {
    const char* line;
    std::size_t start;
    std::size_t end;
  } cases[] = {
      {"0x1F;", 1, 4},  {"10L)", 2, 3}, {"1.5e3f;", 3, 6},
      {"2int x", 1, 4}, {"7a_b", 1, 2},  // '_' is no part of a number's tail
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const lexed_name n = first_name(c.line, c.start);
    EXPECT_EQ(n.kind, lex_kind::number_tail);
    EXPECT_EQ(n.end, c.end);
  }
}

// A quote opens when none is open (0), the same quote closes it, the other quote inside a literal
// leaves it open, and any other character changes nothing.
TEST(ToggleQuote, Table) {
  struct Case {
    char c;
    char before;
    char after;
  } cases[] = {
      {'"', 0, '"'},     {'\'', 0, '\''},  {'"', '"', 0}, {'\'', '\'', 0},
      {'"', '\'', '\''}, {'\'', '"', '"'}, {'x', 0, 0},   {'x', '"', '"'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.c) + " in " + std::string(1, c.before));
    char q = c.before;
    toggle_quote(c.c, q);
    EXPECT_EQ(q, c.after);
  }
}

}  // namespace
}  // namespace vintra

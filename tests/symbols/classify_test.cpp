// Identifier classification, seen through scan_file on small C texts: what
// each name is filed as, with which type, lines and module.
#include "classification/classify.h"

#include <gtest/gtest.h>

#include "support/dump.h"
#include "support/scan_run.h"

namespace vintra {
namespace {

using testing_util::dump_functions;
using testing_util::dump_globals;
using testing_util::dump_records;
using testing_util::dump_vars;
using testing_util::kCKeywords;
using testing_util::scan_run;

// The functions, globals and record file in the form of support/dump.h.
struct scan_case {
  // Label passed to SCOPED_TRACE, so a failure names the case it came from.
  const char* what;
  const char* source;
  // The three expected strings are compared exactly; an empty string expects an empty functions
  // tree, globals tree or record file.
  const char* functions;
  const char* globals;
  const char* records;
};

// Each case gets a fresh scan_run with the full C keyword list, so no symbol, module or record
// byte carries over from an earlier case.
void run_cases(const scan_case* begin, const scan_case* end) {
  for (const scan_case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->what);
    scan_run s(kCKeywords);
    // The default module name is used, so a line in the expected strings without an @ suffix is in
    // module 1.
    s.scan(c->source);
    EXPECT_EQ(dump_functions(s.run.syms.functions_root), c->functions);
    EXPECT_EQ(dump_globals(s.run.syms.globals_root), c->globals);
    // Cases that reach no closed function body, such as the prototypes, expect no record bytes at
    // all.
    EXPECT_EQ(dump_records(s.record_bytes()), c->records);
  }
}

TEST(Classify, FunctionHeaders) {
  const scan_case cases[] = {
      {"a newline after the first ')' makes a definition",
       "int add(int a, int b)\n"
       "{\n"
       "  return a + b;\n"
       "}\n",
       "add{t1 d1 m1}", "", "| a 1 b 1| a 1 1 3| b 1 1 3||"},
      {"a comment after the ')' still makes a definition",
       "int add(int a, int b) /* sum */\n"
       "{\n"
       "  return a + b;\n"
       "}\n",
       "add{t1 d1 m1}", "", "| a 1 b 1| a 1 1 3| b 1 1 3||"},
      {"a '{' on the header line is no definition",
       "int f() {\n"
       "  g(x);\n"
       "  y = 1;\n"
       "}\n",
       // f becomes a global; in its body a call followed by ';' declares g
       // (x is never scanned) and y is a global.
       "g{t1 d-1 m1 u2}", "f{t1 l1} y{t0 l3}", ""},
      {"a parameter list over several lines",
       "int add(int a,\n"
       "        int b)\n"
       "{\n"
       "  return a + b;\n"
       "}\n",
       "add{t1 d1 m1}", "", "| a 1 b 1| a 1 1 4| b 1 2 4||"},
      {"a prototype over several lines is skipped, line numbers advance",
       "int add(int a,\n"
       "        int b); int y;\n"
       "int x;\n",
       "add{t1 d-1 m1 u1}", "x{t1 l3} y{t1 l2}", ""},
      {"a prototype with the ';' after blanks",
       "long add(int a)  ;\n"
       "int x;\n",
       "add{t3 d-1 m1 u1}", "x{t1 l2}", ""},
      {"the matching ')' decides: a prototype with a function-pointer "
       "parameter",
       "void apply(void (*fn)(int), int v);\n", "apply{t11 d-1 m1 u1}", "", ""},
      {"a definition with a function-pointer parameter",
       "int f(int a, void (*cb)(int))\n"
       "{\n"
       "  cb(a);\n"
       "}\n",
       "cb{t1 d0 m1 u3} f{t1 d1 m1}", "",
       " cb 1| a 1 cb 11| a 1 1 3| cb 11 1||"},
      {"parentheses in literals and comments are not counted",
       "int f(char c = ')', char *s = \"(\", /* ) */ int n)\n"
       "{\n"
       "}\n",
       "f{t1 d1 m1}", "", "| c 2 n 1 s 2| c 2 1| n 1 1| s 2 1||"},
      {"a comment with a ')' across the lines read ahead",
       "int g(int a /* x\n"
       " ) */, int b); int y;\n",
       "g{t1 d-1 m1 u1}", "y{t1 l2}", ""},
      {"a '(' on the next line outside a function",
       "int h\n"
       "(int a);\n",
       "", "a{t1 l2} h{t1 l1}", ""},
      {"no ')' before the end of the file",
       "int f(int a,\n"
       "int b\n",
       "", "a{t1 l1} f{t1 l1}", ""},
      {"a ')' followed by anything else", "int v = max(a) + 1;\n", "",
       "a{t0 l1} max{t0 l1} v{t1 l1}", ""},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(Classify, PreprocessorLines) {
  // Names met on #define lines are expected with type index 8, whether filed as functions or as
  // globals from the macro text; names declared by int on a later line get type 1.
  const scan_case cases[] = {
      {"a name directly followed by '(' is a declaration",
       "#define F(x) ((x) + 1)\n", "F{t8 d-1 m1 u1}", "", ""},
      {"whatever follows the ')'",
       "#define MAX(a,b) a > b\n"
       "#define NEG(a)-a\n",
       // The macro text after the ')' is scanned: its names are globals.
       "MAX{t8 d-1 m1 u1} NEG{t8 d-1 m1 u2}", "a{t8 l1,2} b{t8 l1}", ""},
      {"a blank before '(' makes a global", "#define G (y)\n", "", "G{t8 l1}",
       ""},
      {"a ')' inside a string argument does not end the macro's call",
       "#define M N_(\"a (b) c\") d\n"
       "int x;\n",
       "N_{t8 d-1 m1 u1}", "M{t8 l1} d{t8 l1} x{t1 l2}", ""},
      {"a macro without parameters",
       "#define SIZE 10\n"
       "int a[SIZE];\n",
       "", "SIZE{t8 l1,2} a{t1 l2}", ""},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(Classify, Calls) {
  const scan_case cases[] = {
      {"a '(' on the next line inside a function is no call",
       "void f(void)\n"
       "{\n"
       "  g\n"
       "  (1);\n"
       "}\n",
       "f{t11 d1 m1}", "g{t0 l3}", "|~~^ g 0 3||"},
      {"recursion: listed in its own calls and users",
       "int fact(int n)\n"
       "{\n"
       "  return n ? n * fact(n - 1) : 1;\n"
       "}\n",
       "fact{t1 d1 m1 u3}", "", " fact 1| n 1| n 1 1 3||"},
      {"two calls on one line: one user, one call entry",
       "void f(void)\n"
       "{\n"
       "  g(1); g(2);\n"
       "  h(); g(3);\n"
       "}\n",
       "f{t11 d1 m1} g{t1 d0 m1 u3,4} h{t1 d0 m1 u4}", "", " g 1 h 1|~~|"},
      {"a call while a declaration type is in force",
       "void f(void)\n"
       "{\n"
       "  char c = g();\n"
       "}\n",
       "f{t11 d1 m1} g{t2 d0 m1 u3}", "", " g 1|~ c 2 3||"},
      {"a call fixes the type; a later definition keeps it",
       "void f(void)\n"
       "{\n"
       "  g();\n"
       "}\n"
       "char g(void)\n"
       "{\n"
       "}\n",
       "f{t11 d1 m1} g{t1 d5 m1 u3}", "", " g 1|~~||~~|"},
      {"declared, then called: line 0 and module 0",
       "int g(int);\n"
       "void f(void)\n"
       "{\n"
       "  g(1);\n"
       "}\n",
       "f{t11 d2 m1} g{t1 d0 m0 u1,4}", "", " g 1|~~|"},
      {"declared, called, declared again: line -1",
       "int g(int);\n"
       "void f(void)\n"
       "{\n"
       "  g(1);\n"
       "}\n"
       "int g(int);\n",
       "f{t11 d2 m1} g{t1 d-1 m0 u1,4,6}", "", " g 1|~~|"},
      {"a declaration on the line of the last user adds no user",
       "int g(int); int g(long);\n", "g{t1 d-1 m1 u1}", "", ""},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(Classify, VariablesInABody) {
  const scan_case cases[] = {
      {"parameters, locals and uses",
       "int f(int a, char *b)\n"
       "{\n"
       "  long n;\n"
       "  n = a;\n"
       "  *b = n;\n"
       "}\n",
       "f{t1 d1 m1}", "", "| a 1 b 2| a 1 1 4| b 2 1 5| n 3 3 4 5||"},
      {"parameters declared between header and body take their type",
       "int f(a, b)\n"
       "int a;\n"
       "char *b;\n"
       "{\n"
       "  return a;\n"
       "}\n",
       "f{t1 d1 m1}", "", "| a 1 b 2| a 1 1 2 5| b 2 1 3||"},
      {"a dimension in a parameter list is a use",
       "int f(int n, int a[N])\n"
       "{\n"
       "}\n",
       "f{t1 d1 m1}", "N{t0 l1}", "| a 1 n 1| a 1 1| n 1 1|^ N 0 1||"},
      {"an unknown name is a global with type 0",
       "void f(void)\n"
       "{\n"
       "  x = p->next;\n"
       "}\n",
       // p->next's base is found nowhere: type 9; p itself gets no line.
       "f{t11 d1 m1}", "p->next{t9 l3} x{t0 l3}", "|~~^ p->next 9 3| x 0 3||"},
      {"a known global and a chain on it take its type",
       "long g;\n"
       "void f(void)\n"
       "{\n"
       "  g = g.v;\n"
       "}\n",
       "f{t11 d2 m1}", "g{t3 l1,4} g.v{t3 l4}", "|~~^ g 3 4| g.v 3 4||"},
      {"a chain on a local takes the local's type",
       "void f(void)\n"
       "{\n"
       "  long s;\n"
       "  s.x = 1;\n"
       "}\n",
       "f{t11 d1 m1}", "", "|~ s 3 3| s.x 3 4||"},
      {"'::' makes a local's name a global use",
       "int g;\n"
       "void f(void)\n"
       "{\n"
       "  int g;\n"
       "  g = ::g;\n"
       "}\n",
       "f{t11 d2 m1}", "g{t1 l1,5}", "|~ g 1 4 5|^ g 1 5||"},
      {"array dimensions and initializers are uses",
       "void f(void)\n"
       "{\n"
       "  int a[N] = {m};\n"
       "}\n",
       "f{t11 d1 m1}", "N{t0 l3} m{t0 l3}", "|~ a 1 3|^ N 0 3| m 0 3||"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The functions defined after braces opened in the branches of conditional
// directives: each branch starts at the depth of its #if, and the group
// ends at the depth of its first branch.
TEST(Classify, BracesAcrossConditionalDirectives) {
  // Appended after every source, so that h's definition line in the expected functions checks
  // where the scan stands once the conditional groups are behind it.
  const std::string after = "int h(void)\n{\n}\n";
  // source is a std::string so that after can be concatenated onto each literal.
  struct Case {
    const char* what;
    std::string source;
    const char* functions;
  };
  const Case cases[] = {
      {"one brace opened in each of two branches",
       "void f(void)\n{\n#ifdef W\n  if (a) {\n#else\n  if (b) {\n#endif\n"
       "  }\n}\n" +
           after,
       "f{t11 d1 m1} h{t1 d10 m1}"},
      {"#elif branches and blanks around '#'",
       "void f(void)\n{\n  #  if A\n  {\n# elif B\n  {{\n#elifdef C\n#else\n"
       "{\n#endif\n  }\n}\n" +
           after,
       "f{t11 d1 m1} h{t1 d13 m1}"},
      {"nested groups",
       "void f(void)\n{\n#if A\n#ifndef B\n{\n#else\n{\n#endif\n#else\n{\n"
       "#endif\n}\n}\n" +
           after,
       "f{t11 d1 m1} h{t1 d14 m1}"},
      {"a group without #else keeps its braces",
       "#if A\nstruct s {\n#endif\n int x;\n};\n" + after, "h{t1 d6 m1}"},
      {"a stray #else and #endif change nothing",
       "#else\n#endif\nvoid f(void)\n{\n}\n" + after,
       "f{t11 d3 m1} h{t1 d6 m1}"},
      {"not directives: in a comment, a continued line, other words",
       "void f(void)\n{\n/*\n#else\n*/\n#define X "
       "\\\n#else\n#ifdefx\n#elsewhere\n"
       "  if (a) {\n#endif\n  }\n}\n" +
           after,
       "f{t11 d1 m1} h{t1 d14 m1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan_run s(kCKeywords);
    s.scan(c.source.c_str());
    // Only the functions are compared here; these cases expect nothing about globals or records.
    EXPECT_EQ(dump_functions(s.run.syms.functions_root), c.functions);
  }
}

TEST(Classify, UsersAcrossModules) {
  // The same line number in another module is a second users cell; a
  // declaration compares the line only.
  scan_run s(kCKeywords);
  s.scan("void f(void)\n{\n  g(); g();\n}\nint h(void);\n", "A.C");
  s.scan("void k(void)\n{\n  g();\n}\nint h(void);\n", "B.C");
  EXPECT_EQ(dump_functions(s.run.syms.functions_root),
            "f{t11 d1 m1} g{t1 d0 m1 u3,3@2} h{t1 d-1 m1 u5} k{t11 d1 m2}");
  // Each body's block lists g with a number that follows the calling body's module here: g 1 for f
  // in A.C and g 2 for k in B.C.
  EXPECT_EQ(dump_records(s.record_bytes()), " g 1|~~| g 2|~~|");
}

TEST(Classify, ParametersStayFiledUntilTheBodyCloses) {
  // Between header and body the parameters are in both trees; a use in the
  // body adds a line to the locals entry only.
  scan_run s(kCKeywords);
  // The text ends without the '}' that closes f, so the scan stops while still inside its body.
  s.scan("int f(int a)\n{\n  a = 2;\n");
  // Looked up after the scan; ASSERT_NE stops the test before f is dereferenced if it was not
  // filed.
  const func_rec* f = find_func(s.run.syms, "f", false, s.run.ctx());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(s.run.syms.cur_func, f);
  EXPECT_EQ(dump_vars(s.run.syms.params_root), "a{t1 l1}");
  EXPECT_EQ(dump_vars(f->locals), "a{t1 l1,3}");
  // No block has been written for the unclosed body, so its record position is still -1.
  EXPECT_EQ(f->record_pos, -1);
}

TEST(Classify, RecordsMadeByNameBeforeTheScanAreFoundAgain) {
  // The scan reaches records through its name caches. Records that were
  // made by name before (a global, a function) must be found, not made
  // twice.
  scan_run s(kCKeywords);
  // Taken before anything is scanned, when no module has been entered yet, so records made with it
  // are in module 0.
  const record_context ctx = s.run.ctx();
  find_func(s.run.syms, "f", true, ctx);
  note_var(s.run.syms.globals_root, "g", 1, note_mode::note, ctx);
  s.scan("int g;\nvoid h(void)\n{\n  f(g);\n}\n");
  // Exactly two functions and one global show that the scan reused both records instead of making
  // second ones.
  EXPECT_EQ(s.run.syms.functions_root.size(), 2u);  // f and h
  EXPECT_EQ(s.run.syms.globals_root.size(), 1u);
  EXPECT_EQ(dump_globals(s.run.syms.globals_root), "g{t1 l1@0,1,4}");
  EXPECT_EQ(dump_functions(s.run.syms.functions_root),
            "f{t1 d0 m0 u4} h{t11 d2 m1}");
}

}  // namespace
}  // namespace vintra

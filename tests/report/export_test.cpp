/*
 * Tests two output helpers: valid_utf8, which turns each byte of a malformed or cut-short UTF-8
 * sequence into U+FFFD and leaves its scratch string alone when nothing needs replacing, and
 * write_dot, which prints the graph from make_call_graph as a Graphviz digraph. The DOT test uses
 * the shared report fixture: it fills the tables and a record-file block by hand, draws the graph,
 * and reads back what was printed to memory.
 */
#include "writers/export.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"
#include "report_fixture.h"

namespace vintra {
namespace {

// Replacement is per byte, never per sequence: "\xE0\x9F\xBF" is overlong because its second byte
// is below A0, so all three bytes fail and the result is R + R + R.
TEST(ValidUtf8, EachStrayByteBecomesOneReplacementCharacter) {
  const std::string R = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain_name", "plain_name"},
      {"", ""},
      // Well-formed sequences at the edges of each length stay.
      {"\xC2\x80|\xDF\xBF", "\xC2\x80|\xDF\xBF"},
      {"\xE0\xA0\x80|\xED\x9F\xBF|\xEE\x80\x80|\xEF\xBF\xBF",
       "\xE0\xA0\x80|\xED\x9F\xBF|\xEE\x80\x80|\xEF\xBF\xBF"},
      {"\xF0\x90\x80\x80|\xF4\x8F\xBF\xBF",
       "\xF0\x90\x80\x80|\xF4\x8F\xBF\xBF"},
      {"caf\xC3\xA9.c", "caf\xC3\xA9.c"},
      // Overlong forms, surrogates, past U+10FFFF, bytes never used.
      {"\xC0\x80", R + R},
      {"\xC1\xBF", R + R},
      {"\xE0\x9F\xBF", R + R + R},
      {"\xED\xA0\x80", R + R + R},
      {"\xF0\x8F\xBF\xBF", R + R + R + R},
      {"\xF4\x90\x80\x80", R + R + R + R},
      {"\xF5\x80\x80\x80", R + R + R + R},
      {"a\xFF"
       "b\xFE",
       "a" + R + "b" + R},
      // Lone continuation bytes, and sequences cut short by the end or by
      // another character: one replacement for each byte.
      {"\x80\xBF", R + R},
      {"x\xE2\x82", "x" + R + R},
      {"\xE2\x82"
       "A",
       R + R + "A"},
      {"\xF0\x9F\x98"
       "\xC3\xA9",
       R + R + R + "\xC3\xA9"},
      {"bad\xFF"
       "caf\xC3\xA9",
       "bad" + R + "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    // The scratch string starts as a sentinel. A well-formed input must come back without being
    // copied into scratch, so the sentinel is checked only when the expected output equals the
    // input.
    std::string scratch = "untouched";
    EXPECT_EQ(std::string(valid_utf8(c.in, scratch)), c.out);
    if (c.in == c.out) {
      EXPECT_EQ(scratch, "untouched");
    }
  }
}

using ExportTest = testing_util::report_test;

TEST_F(ExportTest, DotQuotesEveryNameAsAnId) {
  const int m = add_module("a\"b\\c.c");
  func_rec& f = add_func("say\"\\", m, 3);
  add_func("callee", m, 0);
  // The callee list names callee and the function itself, so the graph has one ordinary edge and
  // one self-edge.
  f.record_pos = add_block(" callee 1 say\"\\ 1\n\t\t\n");
  const xref_view xref = view();
  const call_graph graph = make_call_graph(xref);
  EXPECT_TRUE(write_dot(out, xref, graph, {}).empty());
  EXPECT_EQ(take_output(),
            "digraph \"calls\" {\n"
            "  node [shape=box];\n"
            "  subgraph \"cluster_1\" {\n"
            "    label=\"a\\\"b\\\\c.c\";\n"
            "    \"say\\\"\\\\\";\n"
            "  }\n"
            "  \"callee\" [style=dashed];\n"
            "  \"say\\\"\\\\\" -> \"callee\";\n"
            "  \"say\\\"\\\\\" -> \"say\\\"\\\\\";\n"
            "}\n");
}

}  // namespace
}  // namespace vintra

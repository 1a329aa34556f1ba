// A body's calls list holds each called name once, in the order of the first
// calls; a long list is searched through a set of its names. The record
// file shows the list: one call entry per name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/scan_run.h"

namespace vintra {
namespace {

using testing_util::scan_run;

// Scans the text, in which f is defined twice, and gives the calls parts of
// its two blocks (the first block starts the file, the second is at f's
// record_pos), each up to and with its line end.
std::string calls_parts(const std::string& text) {
  scan_run s({"int", "void"});
  s.scan(text);
  run_state& run = s.run;
  std::string calls;
  for (long pos : {0L, run.syms.functions_root.at("f").record_pos}) {
    std::fseek(run.records.record_file, pos, SEEK_SET);
    for (int c = 0;
         c != '\n' && (c = std::getc(run.records.record_file)) != EOF;)
      calls.push_back(static_cast<char>(c));
  }
  return calls;
}

std::string calls_of(int from, int to, const char* prefix) {
  std::string body;
  for (int i = from; i < to; ++i)
    body.append("  ").append(prefix).append(std::to_string(i)).append("();\n");
  return body;
}

std::string entries(int from, int to, const char* prefix) {
  std::string list;
  for (int i = from; i < to; ++i)
    list.append(" ").append(prefix).append(std::to_string(i)).append(" 1");
  return list;
}

TEST(CallsList, EachNameOnceInFirstCallOrder) {
  // 40 names called, then all again in reverse, then one again.
  std::string body = calls_of(0, 40, "g");
  for (int i = 39; i >= 0; --i)
    body.append("  g").append(std::to_string(i)).append("();\n");
  body += "  g7();\n";
  // The same function defined again: its second body starts a new list.
  const std::string second = calls_of(0, 20, "h") + calls_of(30, 35, "g") +
                             calls_of(0, 20, "h") + "  g3();\n";
  const std::string source =
      "void f(void)\n{\n" + body + "}\n" + "void f(void)\n{\n" + second + "}\n";
  std::string expected = entries(0, 40, "g") + "\n";
  expected += entries(0, 20, "h") + entries(30, 35, "g") + " g3 1\n";
  EXPECT_EQ(calls_parts(source), expected);
}

}  // namespace
}  // namespace vintra

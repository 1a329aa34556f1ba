// Shared by the report tests: a run whose output goes to memory, with
// function records and hand-written record-file blocks.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "writers/report.h"

namespace vintra::testing_util {

class report_test : public ::testing::Test {
 protected:
  void SetUp() override {
    run.out = open_memstream(&buf_, &len_);
    run.records.record_file = std::tmpfile();
    run.print_date = "Mon Jan 01 09:05:03 2024\n";
    ASSERT_NE(run.out, nullptr);
    ASSERT_NE(run.records.record_file, nullptr);
  }
  void TearDown() override {
    std::fclose(run.out);
    std::fclose(run.records.record_file);
    std::free(buf_);
  }

  // Everything printed so far; the next call returns only what follows.
  std::string take_output() {
    std::fflush(run.out);
    std::string s(buf_ + taken_, len_ - taken_);
    taken_ = len_;
    return s;
  }

  int add_module(const std::string& name) { return run.modules.add(name); }

  // A function record; line > 0 means defined.
  func_rec& add_func(const std::string& name, int module, int line,
                     int type = 1) {
    func_rec& f = run.syms.functions_root[name];
    f.module = module;
    f.line = line;
    f.type = type;
    return f;
  }

  // Appends a block to the record file and returns its position.
  long add_block(std::string_view bytes) {
    std::fseek(run.records.record_file, 0, SEEK_END);
    const long pos = std::ftell(run.records.record_file);
    std::fwrite(bytes.data(), 1, bytes.size(), run.records.record_file);
    std::fflush(run.records.record_file);
    return pos;
  }

  // The page header at a width, as every section prints it.
  static std::string header(int width) {
    const std::string indent(width == 131 ? 26 : 0, ' ');
    return indent + "       Vintra C cross ref utility v3.0a.\n" + indent +
           "                      Printed on: Mon Jan 01 09:05:03 2024\n\n";
  }
  static std::string rule(int width, char c) {
    return rule_line(width, c) + "\n";
  }
  // A rule without its line end, as split_lines gives it.
  static std::string rule_line(int width, char c) {
    return std::string(static_cast<std::size_t>(width - 1), c);
  }

  run_state run;

 private:
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  std::size_t taken_ = 0;
};

// Splits a text into its lines, line ends dropped.
inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos;
       start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace vintra::testing_util

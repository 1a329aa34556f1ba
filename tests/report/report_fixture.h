// Shared by the report tests: tables filled by hand, hand-written
// record-file blocks, and the view of them that the writers read, with the
// output going to memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "classification/decl_state.h"
#include "symbols/record_file.h"
#include "symbols/tables.h"
#include "writers/report.h"
#include "writers/xref_view.h"

namespace vintra::testing_util {

class report_test : public ::testing::Test {
 protected:
  void SetUp() override {
    out = open_memstream(&buf_, &len_);
    record_file = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(record_file, nullptr);
  }
  void TearDown() override {
    std::fclose(out);
    std::fclose(record_file);
    std::free(buf_);
  }

  // The view of the tables as they are now, in name order.
  xref_view view() {
    orders_ = sort_by_name(syms.functions_root, syms.globals_root, 1);
    return xref_view{
        .functions = orders_.functions,
        .globals = orders_.globals,
        .functions_root = syms.functions_root,
        .module_names = module_names,
        .type_names = types.type_names,
        .records = records_,
        .record_file = record_file,
        .print_date = print_date,
        .list_undefined = list_undefined,
        .format_string = format_string,
    };
  }

  // Everything printed so far; the next call returns only what follows.
  std::string take_output() {
    std::fflush(out);
    std::string s(buf_ + taken_, len_ - taken_);
    taken_ = len_;
    return s;
  }

  int add_module(const std::string& name) {
    module_names.push_back(name);
    return static_cast<int>(module_names.size()) - 1;
  }

  // A function record; line > 0 means defined.
  func_rec& add_func(const std::string& name, int module, int line,
                     int type = 1) {
    func_rec& f = syms.functions_root[name];
    f.module = module;
    f.line = line;
    f.type = type;
    return f;
  }

  // Appends a block to the record file and returns its position.
  long add_block(std::string_view bytes) {
    std::fseek(record_file, 0, SEEK_END);
    const long pos = std::ftell(record_file);
    std::fwrite(bytes.data(), 1, bytes.size(), record_file);
    std::fflush(record_file);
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

  std::FILE* out = nullptr;
  std::FILE* record_file = nullptr;
  symbol_tables syms;
  type_table types;
  std::vector<std::string> module_names = {"[unknown]"};
  std::string print_date = "Mon Jan 01 09:05:03 2024\n";
  int list_undefined = 0;
  std::string format_string;

 private:
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  std::size_t taken_ = 0;
  name_orders orders_;
  record_map records_;  // nothing mapped: blocks are read from the file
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

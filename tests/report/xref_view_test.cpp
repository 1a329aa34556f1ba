// The name orders that every writer reads: each table in ascending byte
// order, the same whether the globals are sorted on a thread of their own
// or not.
#include "writers/xref_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vintra {
namespace {

TEST(NameOrders, EachTableInByteOrderWithOneThreadOrTwo) {
  symbol_tables syms;
  for (const char* name : {"main", "Zed", "\xe9t\xe9", "ma", "_init"})
    syms.functions_root[name];
  for (const char* name : {"total", "p->next", "Count", "tot"})
    syms.globals_root[name] = {1, {{3, 1}}};
  const std::vector<std::string> functions = {"Zed", "_init", "ma", "main",
                                              "\xe9t\xe9"};
  const std::vector<std::string> globals = {"Count", "p->next", "tot", "total"};
  for (int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    const name_orders orders =
        sort_by_name(syms.functions_root, syms.globals_root, threads);
    std::vector<std::string> names;
    for (const func_rec* f : orders.functions) names.emplace_back(f->name);
    EXPECT_EQ(names, functions);
    names.clear();
    for (const auto& [name, v] : orders.globals) {
      EXPECT_EQ(v, syms.globals_root.find(name));
      names.emplace_back(name);
    }
    EXPECT_EQ(names, globals);
  }
}

}  // namespace
}  // namespace vintra

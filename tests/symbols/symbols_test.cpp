// The symbol records: find_func, note_var in its three modes, the typing of a
// new and of a noted var_rec, line-reference de-duplication, name order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/dump.h"
#include "symbols/tables.h"

namespace vintra {
namespace {

using testing_util::var_of;

// The declaration state a filing happens under.
struct filing_state {
  int decl_type = 0;
  int in_init = 0;
  int in_brackets = 0;
  int member_len = 0;
  int global_use = 0;

  record_context context() const {
    return {decl_type, in_init, in_brackets, member_len, global_use != 0, 0};
  }
};

// The context with the module of the filing.
record_context at(record_context c, int module) {
  c.cur_module = module;
  return c;
}

std::string describe(const filing_state& s) {
  return "decl_type=" + std::to_string(s.decl_type) +
         " in_init=" + std::to_string(s.in_init) +
         " in_brackets=" + std::to_string(s.in_brackets) +
         " member_len=" + std::to_string(s.member_len) +
         " global_use=" + std::to_string(s.global_use);
}

TEST(FindFunc, CreatesWithTypeModuleAndNoOrigin) {
  struct {
    int decl_type;
    int expected_type;
  } const cases[] = {{0, 1}, {2, 2}, {11, 11}, {25, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decl_type);
    symbol_tables syms;
    record_context d;
    d.decl_type = c.decl_type;
    const func_rec* f = find_func(syms, "add", true, at(d, 3));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, "add");
    EXPECT_EQ(f->type, c.expected_type);
    EXPECT_EQ(f->module, 3);
    EXPECT_EQ(f->line, 0);
    EXPECT_EQ(f->record_pos, -1);
    EXPECT_TRUE(f->users.empty());
    EXPECT_TRUE(f->calls.empty());
  }
}

TEST(FindFunc, LookupWithoutInsertNeverAdds) {
  symbol_tables syms;
  record_context d;
  EXPECT_EQ(find_func(syms, "main", false, at(d, 1)), nullptr);
  EXPECT_TRUE(syms.functions_root.empty());

  func_rec* add = find_func(syms, "add", true, at(d, 1));
  EXPECT_EQ(find_func(syms, "Add", false, at(d, 1)), nullptr);
  EXPECT_EQ(find_func(syms, "ad", false, at(d, 1)), nullptr);
  EXPECT_EQ(find_func(syms, "add2", false, at(d, 1)), nullptr);
  EXPECT_EQ(syms.functions_root.size(), 1u);

  // Found again, whatever the state: the record is the same and keeps the
  // type and module of its creation.
  d.decl_type = 5;
  EXPECT_EQ(find_func(syms, "add", true, at(d, 2)), add);
  EXPECT_EQ(find_func(syms, "add", false, at(d, 2)), add);
  EXPECT_EQ(add->type, 1);
  EXPECT_EQ(add->module, 1);
}

TEST(NoteVar, TypeOfNewRecord) {
  struct {
    filing_state state;
    int expected_type;
  } const cases[] = {
      {{.decl_type = 3}, 3},
      {{.decl_type = 0}, 0},
      {{.decl_type = 0, .member_len = 1}, 9},  // a chain without a type
      {{.decl_type = 3, .member_len = 1}, 3},  // takes the declared type
      {{.decl_type = 3, .in_init = 1}, 0},
      {{.decl_type = 3, .in_brackets = 1}, 0},
      {{.decl_type = 0, .in_init = 1, .member_len = 1}, 0},
      // A globals-used filing types the record even inside an initializer
      // or a dimension.
      {{.decl_type = 3, .in_init = 1, .global_use = 1}, 3},
      {{.decl_type = 0, .in_brackets = 1, .member_len = 2, .global_use = 1}, 9},
      {{.decl_type = 0, .global_use = 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.state));
    record_context d;
    d = c.state.context();
    var_tree tree;
    EXPECT_FALSE(note_var(tree, "p->next", 7, note_mode::note, at(d, 2)).found);
    ASSERT_EQ(tree.size(), 1u);
    const var_rec v = var_of(tree, "p->next");
    EXPECT_EQ(v.type, c.expected_type);
    ASSERT_EQ(v.lines.size(), 1u);
    EXPECT_EQ(v.lines[0].line, 7);
    EXPECT_EQ(v.lines[0].module, 2);
  }
}

TEST(NoteVar, TypeOfNotedRecord) {
  struct {
    int old_type;
    filing_state state;
    int expected_type;
  } const cases[] = {
      {0, {.decl_type = 3}, 3},  // an unknown type is filled in
      {2, {.decl_type = 3}, 2},  // a known one stays
      {2, {.decl_type = 3, .member_len = 1}, 3},  // except for a chain
      {2, {.decl_type = 0, .member_len = 1}, 2},
      {0, {.decl_type = 0}, 0},
      {0, {.decl_type = 3, .in_init = 1}, 0},
      {0, {.decl_type = 3, .in_brackets = 1}, 0},
      // global_use counts only when a record is made.
      {0, {.decl_type = 3, .in_init = 1, .global_use = 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.old_type) + " " + describe(c.state));
    record_context d;
    var_tree tree;
    d.decl_type = c.old_type;
    note_var(tree, "x", 5, note_mode::note, at(d, 1));
    ASSERT_EQ(var_of(tree, "x").type, c.old_type);

    d = c.state.context();
    EXPECT_TRUE(note_var(tree, "x", 6, note_mode::note, at(d, 1)).found);
    EXPECT_EQ(var_of(tree, "x").type, c.expected_type);
    EXPECT_EQ(var_of(tree, "x").lines.size(), 2u);
  }
}

TEST(NoteVar, RepeatedLineChangesNothing) {
  // The type update happens only when a line reference is added.
  record_context d;
  var_tree tree;
  note_var(tree, "x", 5, note_mode::note, at(d, 1));
  d.decl_type = 3;
  EXPECT_TRUE(note_var(tree, "x", 5, note_mode::note, at(d, 1)).found);
  EXPECT_EQ(var_of(tree, "x").type, 0);
  EXPECT_EQ(var_of(tree, "x").lines.size(), 1u);
}

TEST(NoteVar, LineReferencesByLineAndModule) {
  struct note_at {
    int line;
    int module;
  };
  struct {
    const char* what;
    std::vector<note_at> notes;
    std::vector<note_at> expected;  // oldest first
  } const cases[] = {
      {"same line, same module", {{4, 1}, {4, 1}}, {{4, 1}}},
      {"same line, other module", {{4, 1}, {4, 2}}, {{4, 1}, {4, 2}}},
      {"other line", {{4, 1}, {5, 1}}, {{4, 1}, {5, 1}}},
      {"only the newest is compared",
       {{4, 1}, {4, 2}, {4, 1}},
       {{4, 1}, {4, 2}, {4, 1}}},
      {"back to an earlier line",
       {{4, 1}, {5, 1}, {4, 1}},
       {{4, 1}, {5, 1}, {4, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record_context d;
    var_tree tree;
    for (const note_at& n : c.notes)
      note_var(tree, "v", n.line, note_mode::note, at(d, n.module));
    const var_rec v = var_of(tree, "v");
    const line_list& lines = v.lines;
    ASSERT_EQ(lines.size(), c.expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].line, c.expected[i].line) << i;
      EXPECT_EQ(lines[i].module, c.expected[i].module) << i;
    }
  }
}

TEST(NoteVar, FindAndTakeTypeNeverAdd) {
  record_context d;
  d.decl_type = 6;
  global_tree tree;
  EXPECT_FALSE(note_var(tree, "n", 1, note_mode::find, at(d, 1)).found);
  EXPECT_FALSE(note_var(tree, "n", 1, note_mode::take_type, at(d, 1)).found);
  EXPECT_TRUE(tree.empty());

  d.decl_type = 3;
  EXPECT_FALSE(note_var(tree, "n", 1, note_mode::note, at(d, 1)).found);
  d.decl_type = 0;
  EXPECT_TRUE(note_var(tree, "n", 2, note_mode::find, at(d, 1)).found);
  const noted taken = note_var(tree, "n", 2, note_mode::take_type, at(d, 1));
  EXPECT_TRUE(taken.found);
  EXPECT_EQ(taken.type, 3);
  // Neither mode adds a line reference to a found name.
  EXPECT_EQ(tree.at("n").lines.size(), 1u);
}

TEST(NameOrder, UnsignedBytesPrefixFirst) {
  // Upper case before lower case; a name before its longer forms; member
  // operators before digits, so p->next lies between p and p0; bytes above
  // 127 after every letter; the same for names that share their first
  // eight or sixteen bytes.
  const std::vector<std::string> expected = {"P",
                                             "Z",
                                             "_x",
                                             "abcdefgh",
                                             "abcdefghA",
                                             "abcdefghijklmnop",
                                             "abcdefghijklmnopq",
                                             "abcdefghijklmnopqr",
                                             "abcdefghijklmnop\xe9",
                                             "abcdefghijklmnoz",
                                             "abcdefgh\xe9",
                                             "p",
                                             "p->next",
                                             "p.x",
                                             "p0",
                                             "pA",
                                             "p_",
                                             "pa",
                                             "qr1",
                                             "qr2",
                                             "z",
                                             "z\xe9"};
  const std::vector<std::string> arrival = {"p0",
                                            "qr2",
                                            "abcdefghijklmnoz",
                                            "z\xe9",
                                            "abcdefghijklmnopqr",
                                            "pa",
                                            "p",
                                            "qr1",
                                            "abcdefgh\xe9",
                                            "P",
                                            "p_",
                                            "abcdefghijklmnop",
                                            "p.x",
                                            "z",
                                            "abcdefgh",
                                            "pA",
                                            "abcdefghijklmnop\xe9",
                                            "_x",
                                            "Z",
                                            "abcdefghA",
                                            "p->next",
                                            "abcdefghijklmnopq"};

  record_context d;
  symbol_tables syms;
  var_tree locals;
  for (const std::string& name : arrival) {
    find_func(syms, name, true, at(d, 1));
    note_var(syms.globals_root, name, 1, note_mode::note, at(d, 1));
    note_var(locals, name, 1, note_mode::note, at(d, 1));
  }
  std::vector<std::string> functions, globals, local_names;
  for (const func_rec* f : sorted_functions(syms.functions_root))
    functions.emplace_back(f->name);
  for (const auto& [name, v] : sorted_globals(syms.globals_root))
    globals.emplace_back(name);
  for (std::uint32_t i : locals.order())
    local_names.emplace_back(locals.rec(i).name);
  EXPECT_EQ(functions, expected);
  EXPECT_EQ(globals, expected);
  EXPECT_EQ(local_names, expected);
}

// Large tables, which are dealt out by the first two bytes of their names
// before each part is sorted, come out in the same order: names in parts
// of one, two and thousands, sharing up to twenty bytes, with bytes above
// 127, arriving in a scrambled order.
TEST(NameOrder, LargeTablesInByteOrder) {
  std::vector<std::string> names;
  const std::string stems[] = {
      "ext4_", "ext4_mb_", "tcp_v4_", "a", "A", "_", "abcdefghijklmnopqrst",
      "\xe9t", "z",        "zz"};
  for (const std::string& stem : stems)
    for (int i = 0; i < 700; ++i)
      names.push_back(stem + std::to_string(i * 7919 % 1000));
  for (const char* name : {"q", "\xff", "\xff\xff", "p.x", "p->y"})
    names.push_back(name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<std::string> arrival = names;
  for (std::size_t i = 0; i < arrival.size(); ++i)  // a fixed scramble
    std::swap(arrival[i], arrival[(i * 2654435761u) % arrival.size()]);
  // A part of two that arrives in reverse order.
  arrival.insert(arrival.begin(), "qr2");
  arrival.push_back("qr1");
  names.insert(std::upper_bound(names.begin(), names.end(), std::string("qr1")),
               {"qr1", "qr2"});
  ASSERT_GE(arrival.size(), 5000u);

  record_context d;
  symbol_tables syms;
  for (const std::string& name : arrival) {
    find_func(syms, name, true, at(d, 1));
    note_var(syms.globals_root, name, 1, note_mode::note, at(d, 1));
  }
  std::vector<std::string> functions, globals;
  for (const func_rec* f : sorted_functions(syms.functions_root))
    functions.emplace_back(f->name);
  for (const auto& [name, v] : sorted_globals(syms.globals_root))
    globals.emplace_back(name);
  EXPECT_EQ(functions, names);
  EXPECT_EQ(globals, names);
}

// Lists that grow side by side in one list_memory, some past the largest
// pooled size, some emptied and made again (their blocks reused), each keep
// their own references; at the end of the run the lists are dropped
// without giving their blocks back one by one, and nothing is leaked (the
// sanitizer and valgrind runs check that).
// The caches of names keep their place as the table grows past many ids
// (a reference taken before stays good). When the body epochs run out and
// the count starts again, no cache of an early epoch looks current: every
// cache forgets its per-body part.
TEST(NameCaches, StayInPlaceAndForgetTheirBodyPartsWhenEpochsRunOut) {
  symbol_tables syms;
  name_cache& first = syms.cache(0);
  for (std::uint32_t id = 1; id < 50000; id += 97) syms.cache(id).used = id;
  EXPECT_EQ(&syms.cache(0), &first);
  EXPECT_EQ(syms.cache(4851).used, 4851u);
  EXPECT_EQ(syms.cache(50001).used, var_tree::npos);  // never used: as new
  for (std::uint32_t id : {0u, 4851u, 50001u}) {
    name_cache& c = syms.cache(id);
    c.body_epoch = 1;  // current in the first epoch
    c.local = 5;
    c.in_calls = 1;
  }
  syms.body_epoch = (1u << 31) - 1;
  syms.body_emptied();
  ASSERT_EQ(syms.body_epoch, 1u);
  for (std::uint32_t id : {0u, 4851u, 50001u}) {
    SCOPED_TRACE(id);
    const name_cache& c = syms.body_cache(id);
    EXPECT_EQ(c.local, var_tree::npos);
    EXPECT_EQ(c.used, var_tree::npos);
    EXPECT_EQ(c.in_calls, 0u);
  }
}

TEST(ListMemory, ListsKeepTheirOwnReferences) {
  list_memory memory;
  std::vector<line_list> lists;
  for (int i = 0; i < 300; ++i) lists.emplace_back(&memory);
  const auto length = [](int i) { return 1 + (i * 37) % 700; };  // up to 5.6 KB
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 700; ++n)
      for (int i = 0; i < 300; ++i)
        if (n < length(i)) lists[static_cast<std::size_t>(i)].push_back({n, i});
    for (int i = 0; i < 300; ++i) {
      const line_list& l = lists[static_cast<std::size_t>(i)];
      ASSERT_EQ(static_cast<int>(l.size()), length(i));
      for (int n = 0; n < length(i); ++n) {
        ASSERT_EQ(l[static_cast<std::size_t>(n)].line, n);
        ASSERT_EQ(l[static_cast<std::size_t>(n)].module, i);
      }
    }
    if (round == 0)
      for (int i = 0; i < 300; i += 2)
        line_list(&memory).swap(lists[static_cast<std::size_t>(i)]);
    for (int i = 1; i < 300; i += 2) lists[static_cast<std::size_t>(i)].clear();
  }
  memory.end_of_run();
  lists.clear();
}

}  // namespace
}  // namespace vintra

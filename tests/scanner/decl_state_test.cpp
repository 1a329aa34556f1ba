/*
 * Tests how the scanner follows declarations. update_declaration_state changes the decl_state
 * flags one character at a time. type_word_index together with apply_type_keyword turns a type
 * word into a declaration type. add_type_name appends a name to the type table and to the word
 * tree. The last tests scan whole lines through scan_run and check the type each global got and
 * which names were registered as types.
 */
#include "classification/decl_state.h"

#include <gtest/gtest.h>

#include <string>

#include "support/dump.h"
#include "support/scan_run.h"

namespace vintra {
namespace {

using testing_util::dump_globals;
using testing_util::scan_run;
using testing_util::var_of;

// The flags that update_declaration_state and apply_type_keyword touch.
std::string flags(const decl_state& d) {
  // Putting the whole state in one string lets a failing case show every flag at once; fields
  // outside this list are not compared.
  return "decl=" + std::to_string(d.decl_type) +
         " tag=" + std::to_string(d.tag_type) +
         " typedef=" + std::to_string(d.typedef_pending) +
         " tagp=" + std::to_string(d.tag_pending) +
         " init=" + std::to_string(d.in_init) +
         " braces=" + std::to_string(d.in_braces) +
         " brackets=" + std::to_string(d.in_brackets) +
         " parens=" + std::to_string(d.in_parens) +
         " params=" + std::to_string(d.in_param_list);
}

// In short, '=', '{' and '[' set their flag only inside a declaration, while '(' sets its flag in
// any state. A ';' clears the declaration and the initialiser but not the brackets flag. A line
// feed ends only declaration type 8, the type that #define gives in DeclarationFlow.
TEST(UpdateDeclarationState, Table) {
  struct Case {
    const char* name;
    decl_state before;
    char c;
    decl_state after;
  } cases[] = {
      {"; ends a declaration", {.decl_type = 5}, ';', {}},
      {"line feed ends a define", {.decl_type = 8}, '\n', {}},
      {"line feed leaves other types",
       {.decl_type = 3},
       '\n',
       {.decl_type = 3}},
      {"= starts an initialiser",
       {.decl_type = 1},
       '=',
       {.decl_type = 1, .in_init = 1}},
      {"= without a declaration", {}, '=', {}},
      {"{ in a declaration",
       {.decl_type = 9},
       '{',
       {.decl_type = 9, .in_braces = 1}},
      {"{ without a declaration", {}, '{', {}},
      {"[ in a declaration",
       {.decl_type = 1},
       '[',
       {.decl_type = 1, .in_brackets = 1}},
      {"[ without a declaration", {}, '[', {}},
      {"( sets parens with or without a declaration",
       {},
       '(',
       {.in_parens = 1}},
      {"( is a flag, not a count", {.in_parens = 1}, '(', {.in_parens = 1}},
      {") clears parens",
       {.decl_type = 1, .in_parens = 1},
       ')',
       {.decl_type = 1}},
      {") ends a parameter list",
       {.decl_type = 2, .in_parens = 1, .in_param_list = 1},
       ')',
       {}},
      {"; ends the declaration and the initialiser",
       {.decl_type = 1, .in_init = 1},
       ';',
       {}},
      {", ends the initialiser only",
       {.decl_type = 1, .in_init = 1},
       ',',
       {.decl_type = 1}},
      {", ends an initialiser without a declaration", {.in_init = 1}, ',', {}},
      // Ending a typedef or a declaration after a tag stops the update, so
      // the initialiser stays open.
      {"; ends a typedef and stops",
       {.decl_type = 20, .typedef_pending = 1, .in_init = 1},
       ';',
       {.in_init = 1}},
      {"; ends a tag declaration and stops",
       {.decl_type = 20, .tag_type = 20, .in_init = 1},
       ';',
       {.in_init = 1}},
      {"; inside braces keeps the typedef",
       {.decl_type = 1, .tag_type = 20, .typedef_pending = 1, .in_braces = 1},
       ';',
       {.tag_type = 20, .typedef_pending = 1, .in_braces = 1}},
      {", does not end a typedef",
       {.decl_type = 20, .typedef_pending = 1},
       ',',
       {.decl_type = 20, .typedef_pending = 1}},
      {"} clears braces",
       {.in_braces = 1, .in_brackets = 1},
       '}',
       {.in_brackets = 1}},
      {"} leaves the initialiser",
       {.decl_type = 1, .in_init = 1, .in_braces = 1},
       '}',
       {.decl_type = 1, .in_init = 1}},
      {"] clears brackets",
       {.decl_type = 1, .in_brackets = 1},
       ']',
       {.decl_type = 1}},
      {"; in brackets",
       {.decl_type = 1, .in_brackets = 1},
       ';',
       {.in_brackets = 1}},
      {"other characters change nothing",
       {.decl_type = 1, .in_init = 1, .in_parens = 1},
       'x',
       {.decl_type = 1, .in_init = 1, .in_parens = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own copy of the before state, so no case leaks flags into the
    // next.
    decl_state d = c.before;
    update_declaration_state(d, c.c);
    EXPECT_EQ(flags(d), flags(c.after));
  }
}

// Two '(' and one ')' leave parens clear, so the ')' of an inner pair already counts as leaving
// all the enclosing ones.
TEST(UpdateDeclarationState, FirstCloseParenEndsNestedParens) {
  decl_state d;
  for (char c : std::string("((a")) update_declaration_state(d, c);
  EXPECT_EQ(d.in_parens, 1);
  update_declaration_state(d, ')');
  EXPECT_EQ(d.in_parens, 0);
}

// What the scan does with a reserved word: the word's index among the type
// words, when it has one, applied to the declaration state.
void apply_word(const type_table& types, decl_state& d, std::string_view word) {
  // Index 0 stands for no type word, so words such as "return" or "unknown" leave the state as it
  // was.
  const int i = type_word_index(types, word);
  if (i != 0) apply_type_keyword(d, i);
}

// The table starts with 20 built-in entries, so node_t gets index 20. The second "int" at 21 is
// never returned, because the lookup takes the first equal name. Inside parens with no declaration
// or parameter list, a type word is ignored, as in a cast; otherwise it replaces decl_type.
// typedef, struct and class also set a pending flag, while union and enum do not.
TEST(LookupTypeKeyword, Table) {
  type_table types;
  word_tree words;
  add_type_name(types, words, "node_t");  // index 20
  add_type_name(types, words, "int");     // a second "int", index 21
  struct Case {
    const char* name;
    decl_state before;
    const char* word;
    decl_state after;
  } cases[] = {
      {"int", {}, "int", {.decl_type = 1}},
      {"entry 0 never matches", {}, "unknown", {}},
      {"case matters", {}, "Int", {}},
      {"not a type word", {}, "return", {}},
      {"later keyword replaces", {.decl_type = 12}, "long", {.decl_type = 3}},
      {"typedef", {}, "typedef", {.decl_type = 10, .typedef_pending = 1}},
      {"struct", {}, "struct", {.decl_type = 9, .tag_pending = 1}},
      {"class", {}, "class", {.decl_type = 16, .tag_pending = 1}},
      {"union sets no flag", {}, "union", {.decl_type = 15}},
      {"enum sets no flag", {}, "enum", {.decl_type = 4}},
      {"typedef struct",
       {.decl_type = 10, .typedef_pending = 1},
       "struct",
       {.decl_type = 9, .typedef_pending = 1, .tag_pending = 1}},
      {"cast", {.in_parens = 1}, "char", {.in_parens = 1}},
      {"struct in a cast", {.in_parens = 1}, "struct", {.in_parens = 1}},
      {"typedef in parens", {.in_parens = 1}, "typedef", {.in_parens = 1}},
      {"in parens within a declaration",
       {.decl_type = 10, .in_parens = 1},
       "int",
       {.decl_type = 1, .in_parens = 1}},
      {"parameter list",
       {.in_parens = 1, .in_param_list = 1},
       "char",
       {.decl_type = 2, .in_parens = 1, .in_param_list = 1}},
      {"user type name", {}, "node_t", {.decl_type = 20}},
      {"first of equal names wins", {}, "int", {.decl_type = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    decl_state d = c.before;
    apply_word(types, d, c.word);
    EXPECT_EQ(flags(d), flags(c.after));
  }
}

// 185 names on top of the 20 built-in ones give 205 entries, with no cap reached. t180 sits at 20
// + 180 = 200, and applying t184 gives decl_type 204. Each added name is also a reserved word.
TEST(AddTypeName, AppendsAndReservesWithoutLimit) {
  type_table types;
  word_tree words;
  ASSERT_EQ(types.type_count(), 20);
  for (int i = 0; i < 185; ++i)
    add_type_name(types, words, "t" + std::to_string(i));
  EXPECT_EQ(types.type_count(), 205);
  EXPECT_EQ(types.type_names[20], "t0");
  EXPECT_EQ(types.type_names[200], "t180");
  EXPECT_EQ(find_word(words, "t180", false), 1);
  EXPECT_EQ(find_word(words, "t184", false), 1);
  decl_state d;
  apply_word(types, d, "t184");
  EXPECT_EQ(d.decl_type, 204);
}

// Declarations scanned whole: the globals show the type each declarator got
// and the type table shows which names were registered.
TEST(DeclarationFlow, StructWithDeclarator) {
  scan_run r;
  r.scan("struct point { int x, y; } origin;\n");
  ASSERT_EQ(r.run.types.type_count(), 21);
  EXPECT_EQ(r.run.types.type_names[20], "point");
  EXPECT_EQ(find_word(r.run.words, "point", false), 1);
  EXPECT_EQ(dump_globals(r.run.syms.globals_root, "l"),
            "origin{l1} x{l1} y{l1}");
  EXPECT_EQ(r.global_type("x"), 1);
  EXPECT_EQ(r.global_type("y"), 1);
  EXPECT_EQ(r.global_type("origin"), 20);
  // After the closing ';' every flag is back to its default.
  EXPECT_EQ(flags(r.run.decl), flags(decl_state{}));

  // Once known, the tag is a type word of its own.
  r.scan("struct point p;\n");
  // A known tag is looked up, not added again, so the count stays at 21.
  EXPECT_EQ(r.global_type("p"), 20);
  EXPECT_EQ(r.run.types.type_count(), 21);
}

// The tag and both declarators are registered, at 20, 21 and 22, and only the member v is listed
// as a global.
TEST(DeclarationFlow, TypedefStruct) {
  scan_run r;
  r.scan("typedef struct node { int v; } node_t, *node_p;\n");
  ASSERT_EQ(r.run.types.type_count(), 23);
  EXPECT_EQ(r.run.types.type_names[20], "node");
  EXPECT_EQ(r.run.types.type_names[21], "node_t");
  EXPECT_EQ(r.run.types.type_names[22], "node_p");
  for (const char* w : {"node", "node_t", "node_p"}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(find_word(r.run.words, w, false), 1);
  }
  EXPECT_EQ(dump_globals(r.run.syms.globals_root, "l"), "v{l1}");
  EXPECT_EQ(r.global_type("v"), 1);
  EXPECT_EQ(flags(r.run.decl), flags(decl_state{}));

  r.scan("node_t n;\n");
  // n takes node_t's index, 21, not the tag's 20.
  EXPECT_EQ(r.global_type("n"), 21);
}

TEST(DeclarationFlow, DeclaratorTypes) {
  // In "int a = b, c;", b inside the initialiser gets type 0, and c gets int again once ',' closes
  // the initialiser. In "x = (char)y;" the char inside the cast is ignored, so x and y stay 0.
  struct Case {
    const char* name;
    std::string source;
    std::string globals;
    std::vector<std::pair<const char*, int>> types;
    int type_count;
  } cases[] = {
      {"initialiser",
       "int a = b, c;\n",
       "a{l1} b{l1} c{l1}",
       {{"a", 1}, {"b", 0}, {"c", 1}},
       20},
      // The ; after 1 ends the struct declaration and stops the update, so
      // w is still taken as part of an initialiser.
      {"struct with initialiser, then int",
       "struct n {int a;} v = 1;\nint w;\n",
       "a{l1} v{l1} w{l2}",
       {{"a", 1}, {"v", 20}, {"w", 0}},
       21},
      {"cast", "x = (char)y;\n", "x{l1} y{l1}", {{"x", 0}, {"y", 0}}, 20},
      {"define",
       "#define SIZE 10\nz;\n",
       "SIZE{l1} z{l2}",
       {{"SIZE", 8}, {"z", 0}},
       20},
      {"array dimension",
       "int a[N];\nint m;\n",
       "N{l1} a{l1} m{l2}",
       {{"N", 0}, {"a", 1}, {"m", 1}},
       20},
      {"union tag is no type name",
       "union u { int a; } v;\n",
       "a{l1} u{l1} v{l1}",
       {{"u", 15}, {"a", 1}},
       20},
      {"enum tag is no type name",
       "enum e { A, B } w;\n",
       "A{l1} B{l1} e{l1} w{l1}",
       {{"e", 4}},
       20},
      {"tag covers only the next identifier",
       "struct s v;\n",
       "v{l1}",
       {{"v", 20}},
       21},
      {"unsigned long", "unsigned long q;\n", "q{l1}", {{"q", 3}}, 20},
      // short is not among the test's reserved words.
      {"type word not reserved",
       "short s;\n",
       "s{l1} short{l1}",
       {{"short", 0}, {"s", 0}},
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scan_run r;
    // The line feed ends the define, so z gets 0. N inside the brackets gets 0, while m after ';'
    // gets int. Union and enum tags take 15 and 4 but add no type. In "unsigned long", the later
    // long sets 3.
    r.scan(c.source);
    EXPECT_EQ(dump_globals(r.run.syms.globals_root, "l"), c.globals);
    for (const auto& [name, type] : c.types) {
      SCOPED_TRACE(name);
      EXPECT_EQ(r.global_type(name), type);
    }
    EXPECT_EQ(r.run.types.type_count(), c.type_count);
    // Whatever the source, the scan must end with the initialiser and bracket flags cleared.
    EXPECT_EQ(r.run.decl.in_init, 0);
    EXPECT_EQ(r.run.decl.in_brackets, 0);
  }
}

// fp and the parameter name x inside its parentheses are both registered as types, at 20 and 21,
// and nothing becomes a global; the final ';' clears the pending typedef.
TEST(DeclarationFlow, TypedefFunctionPointerNamesBoth) {
  scan_run r;
  r.scan("typedef int (*fp)(int x);\n");
  ASSERT_EQ(r.run.types.type_count(), 22);
  EXPECT_EQ(r.run.types.type_names[20], "fp");
  EXPECT_EQ(r.run.types.type_names[21], "x");
  EXPECT_EQ(dump_globals(r.run.syms.globals_root, "l"), "");
  EXPECT_EQ(r.run.decl.typedef_pending, 0);
}

TEST(DeclarationFlow, ParameterListTypes) {
  scan_run r;
  r.scan("int f(int a, char *b)\n");
  // Parameters go to params_root, not to the globals, and b gets char (2) despite the '*'.
  const var_tree& params = r.run.syms.params_root;
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(var_of(params, "a").type, 1);
  EXPECT_EQ(var_of(params, "b").type, 2);
  // The closing ')' of the parameter list clears the list flag, the declaration type and the
  // parens flag together, as the table case ") ends a parameter list" shows.
  EXPECT_EQ(r.run.decl.in_param_list, 0);
  EXPECT_EQ(r.run.decl.decl_type, 0);
  EXPECT_EQ(r.run.decl.in_parens, 0);
}

}  // namespace
}  // namespace vintra

#include "reswords/word_tree.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(WordTree, WildcardMatchesPrefix) {
  word_tree t;
  find_word(t, "str*", true);
  EXPECT_EQ(find_word(t, "strcpy", false), 1);
  EXPECT_EQ(find_word(t, "str", false), 1);
  EXPECT_EQ(find_word(t, "st", false), 0);
}

}  // namespace
}  // namespace vintra

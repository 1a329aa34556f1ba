// The remembered look-ups of the word tree must give exactly what a walk down
// the tree gives, whatever mix of look-ups, plain insertions and wildcard
// insertions came before, and however large the memo has grown.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "reswords/word_tree.h"

namespace vintra {
namespace {

// The unremembered answer: one walk from the root.
int walk(const word_rec* node, std::string_view word) {
  while (node != nullptr) {
    const int cmp = compare_word(word, node->word);
    if (cmp == 0) return 1;
    node = cmp < 0 ? node->left : node->right;
  }
  return 0;
}

TEST(WordMemo, AgreesWithTreeWalkUnderMixedInsertions) {
  std::mt19937 rng(12345);
  const std::string letters = "abcde_";
  auto random_word = [&](bool wildcard) {
    std::string w;
    const int len = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < len; ++i) w.push_back(letters[rng() % letters.size()]);
    if (wildcard) w.push_back('*');
    return w;
  };
  word_tree t;
  int hits = 0;
  int misses = 0;
  for (int step = 0; step < 40000; ++step) {
    const unsigned r = rng() % 100;
    if (r < 2) {
      find_word(t, random_word(true), true);
    } else if (r < 10) {
      find_word(t, random_word(false), true);
    } else {
      const std::string w = random_word(false);
      const int expected = walk(t.words_root, w);
      SCOPED_TRACE(w);
      ASSERT_EQ(find_word(t, w, false), expected) << "step " << step;
      (expected ? hits : misses) += 1;
    }
  }
  // Both outcomes were exercised, and the memo outgrew its first table.
  EXPECT_GT(hits, 1000);
  EXPECT_GT(misses, 1000);
  EXPECT_GT(t.memo.size(), 1024u);
}

// Words that share a hash (given here, as the scan gives a precomputed one)
// are told apart by their text: one differing byte anywhere, at any length
// the comparison handles in its own way (up to 3, 4 to 7, 8 to 16, 17 to 32
// bytes, and longer).
TEST(WordMemo, SameHashDifferentTextIsAnotherWord) {
  constexpr std::uint64_t kHash = 0x123456789ABCDEF0ULL;
  for (std::size_t n = 1; n <= 40; ++n) {
    for (std::size_t i = 0; i < n; ++i) {
      SCOPED_TRACE("length " + std::to_string(n) + ", byte " +
                   std::to_string(i));
      word_memo memo;
      const std::string word(n, 'a');
      std::string other = word;
      other[i] = 'b';
      const std::uint32_t id = memo.set(word, kHash, word_memo::found);
      std::uint32_t seen = 0;
      EXPECT_EQ(memo.get(other, kHash, seen), word_memo::unknown);
      EXPECT_EQ(seen, word_memo::no_id);
      EXPECT_EQ(memo.get(word, kHash, seen), word_memo::found);
      EXPECT_EQ(seen, id);
    }
  }
  word_memo memo;
  memo.set("", kHash, word_memo::miss);
  EXPECT_EQ(memo.get("", kHash), word_memo::miss);
  EXPECT_EQ(memo.get("a", kHash), word_memo::unknown);
}

// Words around the length where the memo stops keeping the length in the
// slot: each is told from the same word one byte shorter or longer, or one
// byte different at its end, even with one hash for all. The longer ones
// come first, so that the probe for a shorter one passes them.
TEST(WordMemo, VeryLongWords) {
  constexpr std::uint64_t kHash = 0x0123456789ABCDEFULL;
  word_memo memo;
  std::vector<std::pair<std::string, std::uint32_t>> words;
  for (std::size_t n : {70000u, 65536u, 65535u, 65534u, 65533u}) {
    words.emplace_back(std::string(n, 'w'), 0);
    words.back().second = memo.set(words.back().first, kHash, word_memo::found);
    std::string other(n, 'w');
    other.back() = 'v';
    words.emplace_back(other, memo.set(other, kHash, word_memo::miss));
  }
  for (const auto& [word, id] : words) {
    SCOPED_TRACE(word.size());
    std::uint32_t seen = 0;
    EXPECT_EQ(memo.get(word, kHash, seen),
              word.back() == 'w' ? word_memo::found : word_memo::miss);
    EXPECT_EQ(seen, id);
  }
  EXPECT_EQ(memo.size(), words.size());
}

// A miss is forgotten by every later forget_misses(), also when the count
// that tells the misses' generations apart has gone all the way round.
TEST(WordMemo, MissesStayForgottenWhenTheGenerationsWrap) {
  word_memo memo;
  const std::uint64_t hash = hash_text("x");
  memo.set("x", hash, word_memo::miss);
  for (int i = 0; i < 70000; ++i) {
    memo.forget_misses();
    ASSERT_EQ(memo.get("x", hash), word_memo::unknown) << i;
  }
  memo.set("x", hash, word_memo::miss);
  EXPECT_EQ(memo.get("x", hash), word_memo::miss);
}

// Making room ahead keeps every word with its id and result; the words
// added after it get the next ids, and making less room than there is
// changes nothing.
TEST(WordMemo, ReservingKeepsWordsIdsAndResults) {
  word_memo memo;
  const auto word = [](int i) { return "w" + std::to_string(i); };
  const auto result = [](int i) {
    return i % 3 == 0 ? word_memo::found : word_memo::miss;
  };
  for (int i = 0; i < 3000; ++i)
    ASSERT_EQ(memo.set(word(i), hash_text(word(i)), result(i)),
              static_cast<std::uint32_t>(i));
  memo.reserve(100000);
  memo.reserve(10);
  for (int i = 3000; i < 6000; ++i)
    ASSERT_EQ(memo.set(word(i), hash_text(word(i)), result(i)),
              static_cast<std::uint32_t>(i));
  for (int i = 0; i < 6000; ++i) {
    std::uint32_t id = 0;
    ASSERT_EQ(memo.get(word(i), hash_text(word(i)), id), result(i)) << i;
    ASSERT_EQ(id, static_cast<std::uint32_t>(i));
  }
  EXPECT_EQ(memo.size(), 6000u);
}

TEST(WordMemo, PlainInsertionForgetsOnlyItsOwnMiss) {
  word_tree t;
  find_word(t, "m", true);
  EXPECT_EQ(find_word(t, "abc", false), 0);
  EXPECT_EQ(find_word(t, "abd", false), 0);
  find_word(t, "abc", true);
  EXPECT_EQ(find_word(t, "abc", false), 1);
  EXPECT_EQ(find_word(t, "abd", false), 0);
  EXPECT_EQ(find_word(t, "ab", false), 0);
  EXPECT_EQ(find_word(t, "abcd", false), 0);
}

}  // namespace
}  // namespace vintra

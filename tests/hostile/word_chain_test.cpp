// The word tree crosses long straight runs of links by binary search. The
// tree it builds and every answer it gives must be exactly those of the
// plain walk one node at a time, whatever order the words arrive in:
// sorted runs up and down, wildcards, prefixes, bytes above 127, the empty
// word.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "reswords/word_tree.h"

namespace vintra {
namespace {

// The reference: the insertion-shaped tree walked one node at a time.
struct plain_node {
  std::string word;
  std::unique_ptr<plain_node> left, right;
};

int plain_find(std::unique_ptr<plain_node>& root, const std::string& word,
               bool insert) {
  std::unique_ptr<plain_node>* link = &root;
  while (*link) {
    const int cmp = compare_word(word, (*link)->word);
    if (cmp == 0) return 1;
    link = cmp < 0 ? &(*link)->left : &(*link)->right;
  }
  if (insert) {
    *link = std::make_unique<plain_node>();
    (*link)->word = word;
  }
  return 0;
}

// Compares the shapes, iteratively: a sorted load is one long chain.
::testing::AssertionResult same_shape(const word_rec* a, const plain_node* b) {
  std::vector<std::pair<const word_rec*, const plain_node*>> todo = {{a, b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if ((x == nullptr) != (y == nullptr))
      return ::testing::AssertionFailure()
             << "node present in one tree only, under "
             << (x ? x->word : y->word);
    if (x == nullptr) continue;
    if (x->word != y->word)
      return ::testing::AssertionFailure()
             << "word " << x->word << " where " << y->word << " belongs";
    todo.emplace_back(x->left, y->left.get());
    todo.emplace_back(x->right, y->right.get());
  }
  return ::testing::AssertionSuccess();
}

std::string random_word(std::mt19937& rng, int max_len) {
  static const char kChars[] = {'a', 'b', 'c', 'm', 'z', '_', '\xe9', '\x80'};
  std::string w;
  const int len = static_cast<int>(rng() % (max_len + 1));
  for (int i = 0; i < len; ++i) w.push_back(kChars[rng() % sizeof kChars]);
  // A short wildcard covers nearly every probe that passes it.
  if (w.size() >= 2 && rng() % 16 == 0)
    w.insert(2 + rng() % (w.size() - 1), 1, '*');
  return w;
}

std::vector<std::string> numbered(int from, int count, const char* prefix) {
  std::vector<std::string> words;
  for (int i = from; i < from + count; ++i)
    words.push_back(std::string(prefix).append(std::to_string(100000 + i)));
  return words;
}

TEST(WordChain, SameTreeAndAnswersAsThePlainWalk) {
  struct Order {
    const char* name;
    std::vector<std::string> words;
  };
  std::mt19937 rng(2024);
  std::vector<std::string> random_words;
  for (int i = 0; i < 3000; ++i) random_words.push_back(random_word(rng, 4));
  std::vector<std::string> ascending = numbered(0, 3000, "w");
  std::vector<std::string> descending = ascending;
  std::reverse(descending.begin(), descending.end());
  // Sorted runs broken by wildcards that cover parts of the runs, by words
  // that sort inside earlier runs, and by the empty word.
  std::vector<std::string> mixed = {"m", "", "w1001*"};
  for (int run = 0; run < 6; ++run) {
    std::vector<std::string> part =
        numbered(run * 500, 500, run % 2 ? "x" : "w");
    if (run % 3 == 2) std::reverse(part.begin(), part.end());
    mixed.insert(mixed.end(), part.begin(), part.end());
    mixed.push_back(random_word(rng, 3));
    mixed.push_back(std::string("w10").append(std::to_string(run)).append("*"));
  }
  std::vector<std::string> sorted_random = random_words;
  std::sort(sorted_random.begin(), sorted_random.end());
  const Order orders[] = {{"random", random_words},
                          {"ascending", ascending},
                          {"descending", descending},
                          {"mixed runs", mixed},
                          {"sorted random with wildcards", sorted_random}};

  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    word_tree tree;
    std::unique_ptr<plain_node> plain;
    for (const std::string& w : order.words) {
      SCOPED_TRACE("inserting " + w);
      ASSERT_EQ(find_word(tree, w, true), plain_find(plain, w, true));
    }
    ASSERT_TRUE(same_shape(tree.words_root, plain.get()));
    std::vector<std::string> probes = order.words;
    for (int i = 0; i < 3000; ++i) probes.push_back(random_word(rng, 5));
    for (const std::string& w : numbered(-50, 3200, "w")) probes.push_back(w);
    for (const std::string& w : numbered(-50, 3200, "x")) probes.push_back(w);
    int hits = 0;
    for (const std::string& w : probes) {
      const int expected = plain_find(plain, w, false);
      ASSERT_EQ(find_word(tree, w, false), expected) << "probe " << w;
      hits += expected;
    }
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, static_cast<int>(probes.size()));
  }
}

}  // namespace
}  // namespace vintra

// Reserved words. Takes res_word.txt (and the type names the scan adds);
// gives the look-up that every identifier goes through.
//
// The reserved-word tree: an unbalanced search tree whose shape follows the
// order in which words arrive, with prefix wildcards ("str*") in stored words.
//
// The shape matters: a wildcard covers a probe only when the probe's search
// path passes the wildcard's node. The tree is therefore kept exactly as the
// words arrive and walked iteratively. Lookups are remembered per distinct
// probe, so an identifier costs one hash probe however deep the tree is:
// a found word stays found (the path to its node never changes); a miss
// stays a miss until a stored word that matches it is inserted. Without a
// '*' only the same word matches, and a probe equal to a stored word always
// reaches it (its walk retraces the insertion's), so such an insertion is
// remembered as found at once; a wildcard word forgets every miss. A probe
// not remembered as found is then no stored plain word, and unless it begins
// with the text before some wildcard word's '*' nothing can match it: it is
// a miss without a walk.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/hash.h"
#include "base/memory.h"

namespace vintra {

struct word_chain;

struct word_rec {
  std::string word;
  word_rec* left = nullptr;
  word_rec* right = nullptr;
  // The chain of left links (0) and of right links (1) through this node,
  // and its place in each: see find_word.
  word_chain* chain[2] = {nullptr, nullptr};
  std::uint32_t chain_index[2] = {0, 0};
};

// A maximal run of nodes each the left (or each the right) child of the one
// before, in path order.
struct word_chain {
  std::vector<word_rec*> nodes;
};

// The remembered results of look-ups: an open-addressing table of the
// distinct probes. A word of up to 16 bytes is kept in its slot, so most
// look-ups touch one slot and nothing else; longer ones are kept end to end
// in one arena.
//
// Every word the table holds also has an id, numbered from 0 in the order
// the words arrived, that never changes: the symbol tables keep what they
// know of a name under its id, so an identifier costs this one hash probe.
class word_memo {
 public:
  static constexpr int unknown = -1;
  static constexpr int miss = 0;
  static constexpr int found = 1;
  static constexpr std::uint32_t no_id = 0xFFFFFFFFu;
  /// The remembered result for the word, or unknown.
  int get(std::string_view word, std::uint64_t hash) const;
  /// The same, with the word's id (no_id when the table lacks the word).
  int get(std::string_view word, std::uint64_t hash, std::uint32_t& id) const {
    const slot& s = slots_[find_slot(word, hash)];
    id = s.used ? s.id : no_id;
    if (!s.used || s.known == kNothingKnown) return unknown;
    if (s.known == known_as(miss) && s.generation != miss_generation_)
      return unknown;
    return s.known - 1;
  }
  /// Starts loading the slot where a look-up for hash begins.
  void prefetch(std::uint64_t hash) const {
    __builtin_prefetch(
        &slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
  }
  /// Remembers the result for the word; returns the word's id.
  std::uint32_t set(std::string_view word, std::uint64_t hash, int result);
  /// The word's id; a new word is added with no remembered result.
  std::uint32_t intern(std::string_view word, std::uint64_t hash);
  /// Forgets every miss.
  void forget_misses() {
    // A miss counts only in its generation; when the count of generations
    // starts again, the misses are forgotten one by one.
    if (++miss_generation_ == 0)
      for (slot& s : slots_)
        if (s.known == known_as(miss)) s.known = kNothingKnown;
  }
  std::size_t size() const { return count_; }
  /// Makes room for this many words in all, so that the table need not
  /// grow step by step on the way there.
  void reserve(std::size_t words);

 private:
  static constexpr std::size_t kInline = 16;
  static constexpr std::uint8_t kNothingKnown = 0;
  static constexpr std::uint8_t known_as(int result) {
    return static_cast<std::uint8_t>(result + 1);
  }
  // A word of this length or more keeps its length in the arena too, in
  // the eight bytes before its text.
  static constexpr std::uint16_t kLongWord = 0xFFFF;
  // Thirty-two bytes, aligned: a look-up touches one cache line. An empty
  // slot is all zero bytes, so a new table needs no pass to fill it.
  struct alignas(32) slot {
    std::uint32_t check;  // the hash's low half: it holds the slot's index
    std::uint32_t id;
    std::uint16_t length;      // or kLongWord
    std::uint16_t generation;  // misses count only in their generation
    std::uint8_t known;        // the remembered result plus one; 0: none
    bool used;
    union {
      char text[kInline];    // length <= kInline
      std::uint32_t offset;  // else: where the text is in the arena
    };
    std::size_t size(const std::string& arena) const {
      if (length != kLongWord) return length;
      std::uint64_t n;
      std::memcpy(&n, arena.data() + offset, sizeof n);
      return static_cast<std::size_t>(n);
    }
    const char* chars(const std::string& arena) const {
      return length <= kInline
                 ? text
                 : arena.data() + offset + (length == kLongWord ? 8 : 0);
    }
    std::string_view word(const std::string& arena) const {
      return std::string_view(chars(arena), size(arena));
    }
  };
  std::size_t find_slot(std::string_view word, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const auto check = static_cast<std::uint32_t>(hash);
    const std::uint16_t length = word.size() < kLongWord
                                     ? static_cast<std::uint16_t>(word.size())
                                     : kLongWord;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;;
         i = (i + 1) & mask) {
      const slot& s = slots_[i];
      if (!s.used) return i;
      if (s.check == check && s.length == length &&
          (length != kLongWord || s.size(arena_) == word.size()) &&
          same_text(s.chars(arena_), word.data(), word.size()))
        return i;
    }
  }
  // Whether n bytes are equal; texts of up to 32 bytes without a call to
  // memcmp.
  static bool same_text(const char* a, const char* b, std::size_t n) {
    if (n >= 8 && n <= 16) return same_ends<std::uint64_t>(a, b, n);
    if (n >= 4 && n < 8) return same_ends<std::uint32_t>(a, b, n);
    if (n < 4)  // the first, middle and last byte are all of them
      return n == 0 ||
             (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
    if (n <= 32)
      return same_ends<std::uint64_t>(a, b, 16) &&
             same_ends<std::uint64_t>(a + n - 16, b + n - 16, 16);
    return std::memcmp(a, b, n) == 0;
  }
  // For sizeof(T) <= n <= 2 * sizeof(T): the first and the last sizeof(T)
  // bytes, which overlap, cover all n.
  template <typename T>
  static bool same_ends(const char* a, const char* b, std::size_t n) {
    T a0, b0, a1, b1;
    std::memcpy(&a0, a, sizeof(T));
    std::memcpy(&b0, b, sizeof(T));
    std::memcpy(&a1, a + n - sizeof(T), sizeof(T));
    std::memcpy(&b1, b + n - sizeof(T), sizeof(T));
    return a0 == b0 && a1 == b1;
  }
  /// The slot of the word, added (with no result) when missing.
  std::size_t add_slot(std::string_view word, std::uint64_t hash);
  // Whether a table of size slots is too full for this many words.
  static bool too_full(std::size_t words, std::size_t size) {
    return words * 4 > size * 3;
  }
  void rehash(std::size_t size);
  zeroed_array<slot> slots_ = zeroed_array<slot>(1024);
  std::string arena_;
  std::size_t count_ = 0;
  std::uint16_t miss_generation_ = 0;
};

struct word_tree {
  word_rec* words_root = nullptr;
  std::vector<std::unique_ptr<word_rec>> nodes;  // owns every node
  std::vector<std::unique_ptr<word_chain>> chains;
  word_memo memo;
  // The text before the first '*' of every stored wildcard word, and the
  // distinct lengths of those texts. Only a probe that begins with one of
  // them can be matched by a wildcard.
  std::vector<std::string> wildcard_prefixes;
  std::vector<std::size_t> wildcard_prefix_lengths;
};

/// 0 for a match, negative when the probe sorts before the stored word,
/// positive after. A '*' in the stored word matches the rest of the probe.
int compare_word(std::string_view probe, std::string_view stored);

/// 1 when a stored word matches the word (it is reserved), else 0. With
/// insert set, a word that matched nothing is added (the result stays 0).
int find_word(word_tree& tree, std::string_view word, bool insert);

/// The first look-up of a word (or of a miss that a wildcard made stale):
/// find_word's answer, remembered, and the word's id.
int find_new_word(word_tree& tree, std::string_view word, std::uint64_t hash,
                  std::uint32_t& id);

/// find_word in look-up mode that also gives the word's id in the memo;
/// hash is hash_text(word).
inline int find_word(word_tree& tree, std::string_view word, std::uint64_t hash,
                     std::uint32_t& id) {
  const int known = tree.memo.get(word, hash, id);
  if (known != word_memo::unknown) return known;
  return find_new_word(tree, word, hash, id);
}
inline int find_word(word_tree& tree, std::string_view word,
                     std::uint32_t& id) {
  return find_word(tree, word, hash_text(word), id);
}

/// The id of a word in the memo, whether or not it was looked up before.
std::uint32_t intern_word(word_tree& tree, std::string_view word);

/// Loads words from an open stream (one per line, '*' comment lines).
void load_reserved_words(word_tree& tree, std::FILE* in);

}  // namespace vintra

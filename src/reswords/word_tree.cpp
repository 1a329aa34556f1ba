#include "reswords/word_tree.h"

#include <cstdio>
#include <cstdlib>

#include "base/memory.h"

namespace vintra {

int compare_word(std::string_view probe, std::string_view stored) {
  for (std::size_t i = 0;; ++i) {
    const char s = i < stored.size() ? stored[i] : '\0';
    if (s == '*') return 0;
    const char p = i < probe.size() ? probe[i] : '\0';
    if (p == s) {
      if (p == '\0') return 0;
      continue;
    }
    return static_cast<signed char>(p) - static_cast<signed char>(s);
  }
}

int word_memo::get(std::string_view word, std::uint64_t hash) const {
  std::uint32_t id;
  return get(word, hash, id);
}

std::size_t word_memo::add_slot(std::string_view word, std::uint64_t hash) {
  std::size_t i = find_slot(word, hash);
  if (slots_[i].used) return i;
  if (too_full(count_ + 1, slots_.size())) {
    rehash(slots_.size() * 2);
    i = find_slot(word, hash);
  }
  slot& s = slots_[i];
  s.used = true;
  s.check = static_cast<std::uint32_t>(hash);
  if (word.size() <= kInline) {
    s.length = static_cast<std::uint16_t>(word.size());
    std::memcpy(s.text, word.data(), word.size());
  } else {
    s.offset = static_cast<std::uint32_t>(arena_.size());
    if (word.size() < kLongWord) {
      s.length = static_cast<std::uint16_t>(word.size());
    } else {
      s.length = kLongWord;
      const std::uint64_t n = word.size();
      arena_.append(reinterpret_cast<const char*>(&n), sizeof n);
    }
    arena_.append(word);
  }
  s.id = static_cast<std::uint32_t>(count_);
  ++count_;
  return i;
}

std::uint32_t word_memo::set(std::string_view word, std::uint64_t hash,
                             int result) {
  slot& s = slots_[add_slot(word, hash)];
  s.known = known_as(result);
  s.generation = miss_generation_;
  return s.id;
}

std::uint32_t word_memo::intern(std::string_view word, std::uint64_t hash) {
  return slots_[add_slot(word, hash)].id;
}

void word_memo::reserve(std::size_t words) {
  std::size_t size = slots_.size();
  while (too_full(words, size)) size *= 2;
  if (size != slots_.size()) rehash(size);
}

void word_memo::rehash(std::size_t size) {
  zeroed_array<slot> old(size);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  // A slot's index is in the low half of its word's hash, which the slot
  // keeps, up to tables of 2^32 slots.
  const bool in_check = mask <= 0xFFFFFFFFu;
  for (const slot& s : old) {
    if (!s.used) continue;
    std::size_t i =
        (in_check ? s.check
                  : static_cast<std::size_t>(hash_text(s.word(arena_)))) &
        mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

namespace {

void append_to_chain(word_tree& tree, word_chain* chain, word_rec* node,
                     int dir) {
  if (chain == nullptr) {
    tree.chains.push_back(std::make_unique<word_chain>());
    chain = tree.chains.back().get();
  }
  node->chain[dir] = chain;
  node->chain_index[dir] = static_cast<std::uint32_t>(chain->nodes.size());
  chain->nodes.push_back(node);
}

}  // namespace

// The walk down the tree, with long straight runs crossed by binary search.
//
// Along a chain of right links c1, c2, ..., each ci was inserted by a walk
// that went right at every cj before it, so compare_word(ci, cj) > 0; and
// compare_word(w, ci) > 0 together with compare_word(ci, cj) > 0 gives
// compare_word(w, cj) > 0 (the first position where w and cj differ is the
// earlier of the positions where w and ci and where ci and cj differ, and
// the character there is larger in w; a '*' in cj lies beyond both). So the
// nodes of a chain at which a walk for w goes right are a leading run of it,
// and the first node after that run is found by binary search: the walk
// passes exactly the nodes it passed before, one by one, and a tree of
// words loaded in sorted order, one long chain, no longer costs a step per
// word. The same holds for left links with the signs turned.
namespace {

// Whether a stored wildcard word could match the probe: some wildcard's text
// before its '*' begins the probe.
bool may_match_wildcard(const word_tree& tree, std::string_view word) {
  for (std::size_t len : tree.wildcard_prefix_lengths) {
    if (len > word.size()) continue;
    const std::string_view head = word.substr(0, len);
    for (const std::string& prefix : tree.wildcard_prefixes)
      if (prefix == head) return true;
  }
  return false;
}

void note_wildcard(word_tree& tree, std::string_view word) {
  const std::string_view prefix = word.substr(0, word.find('*'));
  for (const std::string& p : tree.wildcard_prefixes)
    if (p == prefix) return;
  tree.wildcard_prefixes.emplace_back(prefix);
  for (std::size_t len : tree.wildcard_prefix_lengths)
    if (len == prefix.size()) return;
  tree.wildcard_prefix_lengths.push_back(prefix.size());
}

}  // namespace

namespace {

// The walk down the tree for a word: 1 when a stored word matches it;
// otherwise 0, with the node under which it would be inserted (none for an
// empty tree) and the side.
int walk_words(const word_tree& tree, std::string_view word, word_rec*& parent,
               int& dir) {
  word_rec* node = tree.words_root;
  while (node != nullptr) {
    const int cmp = compare_word(word, node->word);
    if (cmp == 0) return 1;
    dir = cmp > 0 ? 1 : 0;
    const word_chain& chain = *node->chain[dir];
    std::size_t lo = node->chain_index[dir] + 1;
    std::size_t hi = chain.nodes.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      const int c = compare_word(word, chain.nodes[mid]->word);
      if (dir == 1 ? c > 0 : c < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == chain.nodes.size()) {
      parent = chain.nodes.back();
      return 0;
    }
    node = chain.nodes[lo];
  }
  return 0;
}

}  // namespace

int find_word(word_tree& tree, std::string_view word, bool insert) {
  const std::uint64_t hash = hash_text(word);
  if (!insert) {
    const int known = tree.memo.get(word, hash);
    if (known != word_memo::unknown) return known;
    if (!may_match_wildcard(tree, word)) {
      tree.memo.set(word, hash, word_memo::miss);
      return 0;
    }
  }
  word_rec* parent = nullptr;
  int dir = 0;
  if (walk_words(tree, word, parent, dir)) {
    if (!insert) tree.memo.set(word, hash, word_memo::found);
    return 1;
  }
  if (insert) {
    tree.nodes.push_back(std::make_unique<word_rec>());
    word_rec* added = tree.nodes.back().get();
    added->word.assign(word);
    if (parent == nullptr) {
      tree.words_root = added;
      append_to_chain(tree, nullptr, added, 0);
      append_to_chain(tree, nullptr, added, 1);
    } else {
      (dir == 1 ? parent->right : parent->left) = added;
      append_to_chain(tree, parent->chain[dir], added, dir);
      append_to_chain(tree, nullptr, added, 1 - dir);
    }
    // The new word can only turn a miss into a hit for probes it matches:
    // without a '*', only itself, which will find it.
    if (word.find('*') == std::string_view::npos) {
      tree.memo.set(word, hash, word_memo::found);
    } else {
      tree.memo.forget_misses();
      note_wildcard(tree, word);
    }
  } else {
    tree.memo.set(word, hash, word_memo::miss);
  }
  return 0;
}

int find_new_word(word_tree& tree, std::string_view word, std::uint64_t hash,
                  std::uint32_t& id) {
  word_rec* parent = nullptr;
  int dir = 0;
  const int result =
      may_match_wildcard(tree, word) ? walk_words(tree, word, parent, dir) : 0;
  id = tree.memo.set(word, hash,
                     result == 1 ? word_memo::found : word_memo::miss);
  return result;
}

std::uint32_t intern_word(word_tree& tree, std::string_view word) {
  return tree.memo.intern(word, hash_text(word));
}

void load_reserved_words(word_tree& tree, std::FILE* in) {
  char* line = nullptr;
  std::size_t cap = 0;
  ssize_t len;
  while ((len = getline(&line, &cap, in)) != -1) {
    if (line[0] == '*') continue;
    std::size_t n = static_cast<std::size_t>(len);
    if (n > 0 && line[n - 1] == '\n') {
      --n;
      if (n > 0 && line[n - 1] == '\r') --n;
    }
    // A NUL byte ends the word, as it ends any text of a line.
    find_word(tree,
              std::string_view(line, n).substr(
                  0, std::string_view(line, n).find('\0')),
              true);
  }
  std::free(line);
}

}  // namespace vintra

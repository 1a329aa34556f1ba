#include "reswords/word_tree.h"

#include <cstdio>
#include <cstdlib>

#include "driver/fatal.h"
#include "driver/platform.h"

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

std::size_t word_memo::find_slot(std::string_view word,
                                 std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    if (!s.used) return i;
    if (s.hash == hash && s.length == word.size() &&
        std::memcmp(arena_.data() + s.offset, word.data(), word.size()) == 0)
      return i;
  }
}

int word_memo::get(std::string_view word, std::uint64_t hash) const {
  const slot& s = slots_[find_slot(word, hash)];
  if (!s.used || s.result == unknown) return unknown;
  if (s.result == miss && s.generation != miss_generation_) return unknown;
  return s.result;
}

void word_memo::set(std::string_view word, std::uint64_t hash, int result) {
  std::size_t i = find_slot(word, hash);
  if (!slots_[i].used) {
    if ((count_ + 1) * 4 > slots_.size() * 3) {
      grow();
      i = find_slot(word, hash);
    }
    slot& s = slots_[i];
    s.used = true;
    s.hash = hash;
    s.offset = static_cast<std::uint32_t>(arena_.size());
    s.length = static_cast<std::uint32_t>(word.size());
    arena_.append(word);
    ++count_;
  }
  slots_[i].result = static_cast<std::int8_t>(result);
  slots_[i].generation = miss_generation_;
}

void word_memo::forget_miss(std::string_view word) {
  slot& s = slots_[find_slot(word, hash_text(word))];
  if (s.used && s.result == miss) s.result = unknown;
}

void word_memo::grow() {
  std::vector<slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const slot& s : old) {
    if (!s.used) continue;
    std::size_t i = static_cast<std::size_t>(s.hash) & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

int find_word(word_tree& tree, std::string_view word, bool insert) {
  const std::uint64_t hash = insert ? 0 : hash_text(word);
  if (!insert) {
    const int known = tree.memo.get(word, hash);
    if (known != word_memo::unknown) return known;
  }
  word_rec** link = &tree.words_root;
  while (*link != nullptr) {
    const int cmp = compare_word(word, (*link)->word);
    if (cmp == 0) {
      if (!insert) tree.memo.set(word, hash, word_memo::found);
      return 1;
    }
    link = cmp < 0 ? &(*link)->left : &(*link)->right;
  }
  if (insert) {
    tree.nodes.push_back(std::make_unique<word_rec>());
    tree.nodes.back()->word.assign(word);
    *link = tree.nodes.back().get();
    // The new word can only turn a miss into a hit for probes it matches.
    if (word.find('*') == std::string_view::npos)
      tree.memo.forget_miss(word);
    else
      tree.memo.forget_misses();
  } else {
    tree.memo.set(word, hash, word_memo::miss);
  }
  return 0;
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
    find_word(tree, std::string_view(line, n).substr(
                        0, std::string_view(line, n).find('\0')),
              true);
  }
  std::free(line);
}

void load_reserved_words(word_tree& tree, const std::string& program_dir) {
  std::FILE* in = open_regular_file(program_dir + "res_word.txt");
  if (in == nullptr)
    throw fatal_error(
        "\n\aERROR: Can't find res_word.txt\n* * * * Terminating...\n", 1);
  load_reserved_words(tree, in);
  std::fclose(in);
}

}  // namespace vintra

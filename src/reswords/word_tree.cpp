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

int find_word(word_tree& tree, std::string_view word, bool insert) {
  if (!insert) {
    auto it = tree.memo.find(word);
    if (it != tree.memo.end()) {
      if (it->second == 1) return 1;
      if (it->second == -tree.generation - 1) return 0;
    }
  }
  word_rec** link = &tree.words_root;
  while (*link != nullptr) {
    const int cmp = compare_word(word, (*link)->word);
    if (cmp == 0) {
      if (!insert) tree.memo.insert_or_assign(std::string(word), 1);
      return 1;
    }
    link = cmp < 0 ? &(*link)->left : &(*link)->right;
  }
  if (insert) {
    tree.nodes.push_back(std::make_unique<word_rec>());
    tree.nodes.back()->word.assign(word);
    *link = tree.nodes.back().get();
    ++tree.generation;
  } else {
    tree.memo.insert_or_assign(std::string(word), -tree.generation - 1);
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

// The reserved-word tree: an unbalanced search tree whose shape follows the
// order in which words arrive, with prefix wildcards ("str*") in stored words.
//
// The shape matters: a wildcard covers a probe only when the probe's search
// path passes the wildcard's node. The tree is therefore kept exactly as the
// words arrive and walked iteratively. Lookups are memoised per distinct
// probe: a found word stays found (the path to its node never changes), and a
// miss is forgotten as soon as any word is inserted (the new node may lie on
// the probe's path).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vintra {

struct word_rec {
  std::string word;
  word_rec* left = nullptr;
  word_rec* right = nullptr;
};

struct string_hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

struct word_tree {
  word_rec* words_root = nullptr;
  std::vector<std::unique_ptr<word_rec>> nodes;  // owns every node
  // Memo of lookups: value is 1 for found, or the insertion generation of a
  // miss (stored as -generation - 1).
  std::unordered_map<std::string, std::int64_t, string_hash, std::equal_to<>>
      memo;
  std::int64_t generation = 0;
};

/// 0 for a match, negative when the probe sorts before the stored word,
/// positive after. A '*' in the stored word matches the rest of the probe.
int compare_word(std::string_view probe, std::string_view stored);

/// 1 when a stored word matches the word (it is reserved), else 0. With
/// insert set, a word that matched nothing is added (the result stays 0).
int find_word(word_tree& tree, std::string_view word, bool insert);

/// Reads "<program_dir>res_word.txt" into the tree; throws fatal_error when
/// the file cannot be opened.
void load_reserved_words(word_tree& tree, const std::string& program_dir);

/// Loads words from an open stream (one per line, '*' comment lines).
void load_reserved_words(word_tree& tree, std::FILE* in);

}  // namespace vintra

#include "scanner/source.h"

#include <algorithm>

#include "scanner/chars.h"

namespace vintra {

namespace {

// The line of a lexed file that starts at offset, when the lexer lexed one
// there; cursor is where the last search ended (lines are read in order).
const lexed_line* find_lexed_line(const lexed_file& file, long offset,
                                  std::size_t& cursor) {
  const std::size_t n = file.lines.size() - 1;
  while (cursor < n && file.lines[cursor].offset() < offset) ++cursor;
  if (cursor < n && file.lines[cursor].offset() == offset)
    return &file.lines[cursor++];
  return nullptr;
}

std::uint64_t key_of(int line_no, std::size_t pos) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(line_no)) << 32 |
         static_cast<std::uint32_t>(pos);
}

// Walks the line s (number line_no, starting at file offset start) from p,
// counting parentheses and passing over literals (with their escapes) and
// comments, and notes where each '(' closes. True when the first '(' closed.
template <typename Found>
bool walk_parens(const char* s, std::size_t p, int line_no, long start,
                 source_cursor::paren_walk& w, Found& found) {
  for (;; ++p) {
    const char c = s[p];
    if (c == '\0') return false;
    if (w.in_comment) {
      if (c == '*' && s[p + 1] == '/') {
        w.in_comment = false;
        ++p;
      }
      continue;
    }
    if (w.quote != 0) {
      if (c == '\\') {
        if (s[p + 1] != '\0') ++p;
      } else if (c == w.quote) {
        w.quote = 0;
      }
      continue;
    }
    switch (c) {
      case '"':
      case '\'':
        w.quote = c;
        break;
      case '/':
        if (s[p + 1] == '/') return false;
        if (s[p + 1] == '*') {
          w.in_comment = true;
          ++p;
        }
        break;
      case '(':
        w.open.push_back(key_of(line_no, p));
        break;
      case ')': {
        std::size_t a = p + 1;
        while (is_blank(s[a])) ++a;
        found.push_back({w.open.back(), {line_no, a - 1, s[a], start}});
        w.open.pop_back();
        if (w.open.empty()) return true;
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

source_line source_cursor::next(int in_comment, char quote_char) {
  ++line_no_;
  const long offset = reader_.tell();
  const lexed_line* line = lexed_ != nullptr
                               ? find_lexed_line(*lexed_, offset, lexed_cursor_)
                               : nullptr;
  if (line == nullptr) {
    if (!reader_.read_line(line_)) return {true, nullptr, false};
    return {};
  }
  const std::size_t length = line[1].offset() - line->offset();
  if (line->entry_state() != lexed_line::state_bits(in_comment, quote_char)) {
    reader_.read_known_line(line_, length);
    return {};
  }
  // A line without names is not even copied: its events carry their
  // characters, and nothing else looks at its text (a line without events
  // is in a comment, say, or blank).
  if (line->first_name == line[1].first_name) {
    reader_.skip_known_line(length);
    return {false, line, false};
  }
  reader_.read_known_line(line_, length);
  return {false, line, true};
}

close_paren source_cursor::find_close(std::size_t pos) {
  const std::uint64_t key = key_of(line_no_, pos);
  const auto known = std::lower_bound(
      closes_.begin(), closes_.end(), key,
      [](const memo_entry& e, std::uint64_t k) { return e.key < k; });
  if (known != closes_.end() && known->key == key) return known->close;
  closes_.clear();
  paren_walk& w = walk_;
  w.open.clear();
  w.in_comment = false;
  w.quote = 0;
  bool closed = walk_parens(line_.c_str(), pos, line_no_, -1, w, closes_);
  if (!closed) {
    const long from = reader_.tell();
    int line_no = line_no_;
    for (;;) {
      const long start = reader_.tell();
      if (!reader_.read_line(ahead_)) break;
      ++line_no;
      closed = walk_parens(ahead_.c_str(), 0, line_no, start, w, closes_);
      if (closed) break;
    }
    if (closed) reader_.seek(from);
  }
  // A '(' still open when the file ended has no close.
  for (const std::uint64_t k : w.open) closes_.push_back({k, close_paren{}});
  std::sort(
      closes_.begin(), closes_.end(),
      [](const memo_entry& x, const memo_entry& y) { return x.key < y.key; });
  return closed ? closes_.front().close : close_paren{};
}

void source_cursor::resume_at(const close_paren& close) {
  if (close.line_no == line_no_) return;
  reader_.seek(close.line_start);
  reader_.read_line(line_);
  line_no_ = close.line_no;
}

}  // namespace vintra

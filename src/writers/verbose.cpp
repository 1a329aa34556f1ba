// The verbose function section: one entry per function, its users from the
// function tree, everything else read back from its block in the record file.
// Every reading loop also stops at the end of the file.
#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "symbols/record_file.h"
#include "writers/pieces.h"
#include "writers/put.h"
#include "writers/report.h"

namespace vintra {

namespace {

// Reads a variable entry (name, type, line numbers up to its "\n") and
// adds it to text with its line numbers wrapped at the line width.
void append_variable_entry(record_reader& in, const xref_view& xref,
                           int line_width, text_builder& text) {
  std::string_view name;
  long type = 0;
  in.name(name);
  in.number(type);
  text.put("     ");
  text.put(name);
  text.put(" [");
  text.put(xref.type_name(type));
  text.put("]\n          ");
  int column = 10;
  for (;;) {
    std::uint64_t digits;
    const int n = in.line_number(digits);
    long line = 0;
    if (n == 0) {
      const int c = in.get();
      if (c == '\n' || c == EOF) break;
      if (!in.number(line)) break;
    }
    column += 6;
    if (column > line_width) {
      text.put("\n          ");
      column = 16;
    }
    if (n != 0)
      text.digits_left(digits, n, 6);
    else
      text.number_left(line, 6);
  }
  text.put('\n');
}

// The rule of print_rule, into a text.
void append_rule(text_builder& text, int line_width, char c) {
  if (line_width > 1) text.repeat(c, static_cast<std::size_t>(line_width - 1));
  text.put('\n');
}

// The calls, parameters, locals and globals of one function, added to text.
void append_block(const xref_view& xref, const func_rec& f, int line_width,
                  text_builder& text) {
  const std::string& module = xref.module_name(f.module);
  std::string_view name;
  long number = 0;

  text.put('\n');
  append_rule(text, line_width, '-');
  text.put("   CALLS:");
  record_reader in(xref.records, xref.record_file, f.record_pos, f.record_len);
  int column = 1000;
  int entries = 0;
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    ++entries;
    if (column >= line_width) {
      text.put('\n');
      column = 20;
    }
    in.name(name);
    in.number(number);
    text.put("   {");
    text.left(module, 12);
    text.put('}');
    if (name.size() <= 20) {
      text.repeat(' ', 20 - name.size());
      text.put(name);
    } else {
      text.put(name.substr(0, 17));
      text.put("...");
    }
    text.put("()");
    column += 40;
  }
  if (entries == 0) text.put("  [NONE]");
  text.put('\n');

  append_rule(text, line_width, '-');
  text.put("   INPUT PARAMETERS:\n");
  for (;;) {
    const int c = in.get();
    if (c == '\t') {
      text.put("     [NONE]\n");
      break;
    }
    if (c == '\n' || c == EOF) break;
    in.name(name);
    in.number(number);
    text.put("     ");
    text.put(name);
    text.put(" [");
    text.put(xref.type_name(number));
    text.put("]\n");
  }

  append_rule(text, line_width, '-');
  text.put("   LOCAL VARIABLES:\n");
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    if (c == '\t') {
      text.put("     [NONE]\n");
      continue;
    }
    if (c == '\v') {
      append_rule(text, line_width, '-');
      text.put("   GLOBAL VARIABLES:\n");
    }
    append_variable_entry(in, xref, line_width, text);
  }
}

// The text of -f after each entry: examined in pairs, the second character
// of each pair says what to add.
void append_format_string(text_builder& text, const std::string& format) {
  const char* s = format.c_str();
  std::size_t i = 0;
  while (s[i] != '\0' && i < 80) {
    ++i;
    if (s[i] == 'n')
      text.put(" \n");
    else if (s[i] == 'f')
      text.put("\f\n");
    if (s[i] == '\0') break;
    ++i;
  }
}

// One function's whole entry.
void append_entry(const xref_view& xref, const func_rec& f, int line_width,
                  text_builder& text) {
  // "%s()  [%s] : {%s} : %d\n"
  text.put(f.name);
  text.put("()  [");
  text.put(xref.type_name(f.type));
  text.put("] : {");
  text.put(xref.module_name(f.module));
  text.put("} : ");
  char digits[24];
  char* end = digits + sizeof digits;
  const char* p = format_decimal(f.line, end);
  text.put(std::string_view(p, static_cast<std::size_t>(end - p)));
  text.put('\n');
  append_rule(text, line_width, '=');
  text.put("   USERS:");
  if (f.users.empty())
    text.put("  [NONE]");
  else
    append_users(text, xref, f.users, line_width, 0);
  if (f.record_pos == -1)
    text.put('\n');
  else
    append_block(xref, f, line_width, text);
  append_format_string(text, xref.format_string);
  append_rule(text, line_width, '=');
}

// The entries are made in pieces of about this many; each one depends only
// on the finished tables (and a verbose entry on its own block, which is read
// with pread), so a helper thread can make any of them.
constexpr std::size_t kGlobalsPiece = 1024;
constexpr std::size_t kSummaryPiece = 2048;
constexpr std::size_t kVerbosePiece = 256;

enum section : int { kGlobals, kSummary, kVerbose };

}  // namespace

struct listing_sections::piece_maker {
  const xref_view& xref;
  int line_width;
  std::span<const global_entry> globals;
  std::span<const func_rec* const> functions;
  std::vector<const func_rec*> listed;  // the functions with a verbose entry
  struct piece {
    int section;
    std::size_t first;
    std::size_t end;
  };
  std::vector<piece> pieces;
  std::size_t first_piece[4] = {};  // of each section, and the end

  void add_section(int s, std::size_t entries, std::size_t per_piece) {
    first_piece[s] = pieces.size();
    for (std::size_t i = 0; i < entries; i += per_piece)
      pieces.push_back({s, i, std::min(entries, i + per_piece)});
    first_piece[s + 1] = pieces.size();
  }
  // The verbose entries are taken in name order, so what each one reads
  // lies anywhere in memory: the records are loaded a few entries ahead,
  // and what they point to (name, users, block) when the record has come.
  // (The other sections' entries are short, and gained nothing from it.)
  static constexpr std::size_t kRecordAhead = 4;
  static constexpr std::size_t kTextAhead = 2;
  void prefetch_verbose(std::size_t i, std::size_t end) const {
    if (i + kRecordAhead < end) __builtin_prefetch(listed[i + kRecordAhead]);
    if (i + kTextAhead >= end) return;
    const func_rec& f = *listed[i + kTextAhead];
    __builtin_prefetch(f.name.data());
    __builtin_prefetch(f.users.data());
    if (xref.records.covers(f.record_pos, f.record_len)) {
      const char* block = xref.records.at(f.record_pos);
      __builtin_prefetch(block);
      __builtin_prefetch(block + 64);
    }
  }
  void make(std::size_t k, text_buffer& text) const {
    const piece& p = pieces[k];
    text_builder out(text);
    for (std::size_t i = p.first; i < p.end; ++i) {
      switch (p.section) {
        case kGlobals:
          append_global_entry(out, xref, globals[i].first, *globals[i].second,
                              line_width);
          break;
        case kSummary:
          append_summary_entry(out, xref, *functions[i]);
          break;
        default:
          prefetch_verbose(i, p.end);
          append_entry(xref, *listed[i], line_width, out);
          break;
      }
    }
    out.flush();
  }
};

listing_sections::listing_sections(std::FILE* out, const xref_view& xref,
                                   int line_width, int threads)
    : out_(out), xref_(xref), line_width_(line_width) {
  maker_ = std::make_unique<piece_maker>(
      piece_maker{xref, line_width, xref.globals, xref.functions, {}, {}});
  for (const func_rec* f : maker_->functions)
    if (f->line > 0 || xref.list_undefined == 1) maker_->listed.push_back(f);
  maker_->add_section(kGlobals, maker_->globals.size(), kGlobalsPiece);
  maker_->add_section(kSummary, maker_->functions.size(), kSummaryPiece);
  maker_->add_section(kVerbose, maker_->listed.size(), kVerbosePiece);
  if (maker_->pieces.size() >= 4 && threads >= 2) {
    try {
      helper_ = std::make_unique<piece_helper<piece_maker>>(
          *maker_, maker_->pieces.size());
    } catch (const std::system_error&) {
      // No thread to be had: this one makes every piece.
    }
  }
}

listing_sections::~listing_sections() = default;

void listing_sections::print_pieces(int s) {
  text_buffer text;
  for (std::size_t k = maker_->first_piece[s]; k < maker_->first_piece[s + 1];
       ++k) {
    if (helper_ && k % 2 == 1) {
      helper_->write(k, out_);
    } else {
      maker_->make(k, text);
      flush_text(out_, text);
    }
  }
}

void listing_sections::print_globals() {
  begin_globals_section(out_, xref_, line_width_);
  print_pieces(kGlobals);
  end_listing_section(out_, line_width_);
}

void listing_sections::print_summary() {
  begin_function_summary(out_, xref_, line_width_);
  print_pieces(kSummary);
  end_listing_section(out_, line_width_);
}

void listing_sections::print_verbose() {
  print_section_title(out_, xref_.print_date, 2, line_width_);
  print_pieces(kVerbose);
  std::fputs("\f\n", out_);
}

int verbose_threads() {
  return std::thread::hardware_concurrency() < 2 ? 1 : 2;
}

}  // namespace vintra

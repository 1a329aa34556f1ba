// The global variables and constants section, the function summary and the
// users-list printer they share with the verbose section.
#include "writers/put.h"
#include "writers/report.h"

namespace vintra {

namespace {
// Stands for "no module yet" before the first line number of a list: no
// module has this index, so every list starts with a module heading.
constexpr int kNoModule = -1;
}  // namespace

void append_users(text_builder& text, const xref_view& xref,
                  std::span<const line_ref> lines, int line_width,
                  int start_column) {
  int users_module = kNoModule;
  int users_column = start_column;
  for (const line_ref& r : lines) {  // oldest first
    if (r.module != users_module) {
      users_module = r.module;
      text.put("\n        {");
      text.left(xref.module_name(r.module), 12);
      text.put("}  ");
      users_column = 25;
    }
    users_column += 6;
    if (users_column > line_width) {
      text.put("\n                        ");
      users_column = 31;
    }
    text.number_left(r.line, 6);
  }
}

namespace {

// Entries are collected and written in pieces of about this size.
constexpr std::size_t kWriteSize = 1 << 16;

}  // namespace

void append_global_entry(text_builder& text, const xref_view& xref,
                         std::string_view name, const var_rec& v,
                         int line_width) {
  const std::string& type = xref.type_name(v.type);
  text.put("     ");
  text.put(name);
  text.put(" [");
  text.put(type);
  text.put("]     ");
  append_users(text, xref, v.lines, line_width,
               static_cast<int>(name.size() + type.size() + 13));
  text.put('\n');
}

void append_summary_entry(text_builder& text, const xref_view& xref,
                          const func_rec& f) {
  // "{%-12s}   :    %-5d   :   %s()  [%s]\n", or [NONE] for the line.
  text.put('{');
  text.left(xref.module_name(f.module), 12);
  if (f.line >= 1) {
    text.put("}   :    ");
    text.number_left(f.line, 5);
  } else {
    text.put("}   :   [NONE]");
  }
  text.put("   :   ");
  text.put(f.name);
  text.put("()  [");
  text.put(xref.type_name(f.type));
  text.put("]\n");
}

void append_summary_entry(text_buffer& text, const xref_view& xref,
                          const func_rec& f) {
  text_builder out(text);
  append_summary_entry(out, xref, f);
  out.flush();
}

void begin_globals_section(std::FILE* out, const xref_view& xref,
                           int line_width) {
  print_section_title(out, xref.print_date, 0, line_width);
}

void begin_function_summary(std::FILE* out, const xref_view& xref,
                            int line_width) {
  print_section_title(out, xref.print_date, 1, line_width);
  std::fputs("    Module       :   Origin   :  Function\n", out);
  print_rule(out, line_width, '-');
}

void end_listing_section(std::FILE* out, int line_width) {
  print_rule(out, line_width, '-');
  std::fputs("\f\n", out);
}

void print_function_summary(std::FILE* out, const xref_view& xref,
                            int line_width) {
  begin_function_summary(out, xref, line_width);
  text_buffer text;
  for (const func_rec* f : xref.functions) {
    append_summary_entry(text, xref, *f);
    if (text.size() >= kWriteSize) flush_text(out, text);
  }
  flush_text(out, text);
  end_listing_section(out, line_width);
}

}  // namespace vintra

// The global variables and constants section, the function summary and the
// users-list printer they share with the verbose section.
#include "driver/run.h"
#include "writers/put.h"
#include "writers/report.h"

namespace vintra {

namespace {
// Stands for "no module yet" before the first line number of a list: no
// module has this index, so every list starts with a module heading.
constexpr int kNoModule = -1;
}  // namespace

// The users list of print_users, added to text.
void append_users(text_builder& text, const run_state& run,
                  std::span<const line_ref> lines, int line_width,
                  int start_column) {
  int users_module = kNoModule;
  int users_column = start_column;
  for (const line_ref& r : lines) {  // oldest first
    if (r.module != users_module) {
      users_module = r.module;
      text.put("\n        {");
      text.left(run.modules.name(r.module), 12);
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

void append_users(text_buffer& text, const run_state& run,
                  std::span<const line_ref> lines, int line_width,
                  int start_column) {
  text_builder out(text);
  append_users(out, run, lines, line_width, start_column);
  out.flush();
}

namespace {

// Entries are collected and written in pieces of about this size.
constexpr std::size_t kWriteSize = 1 << 16;

}  // namespace

void print_users(std::FILE* out, const run_state& run,
                 const std::vector<line_ref>& lines, int line_width,
                 int start_column) {
  static text_buffer text;  // reused: a list is written in one piece
  text.clear();
  append_users(text, run, lines, line_width, start_column);
  flush_text(out, text);
}

void append_global_entry(text_builder& text, const run_state& run,
                         std::string_view name, const var_rec& v,
                         int line_width) {
  const std::string& type = run.types.type_names[static_cast<std::size_t>(v.type)];
  text.put("     ");
  text.put(name);
  text.put(" [");
  text.put(type);
  text.put("]     ");
  append_users(text, run, v.lines, line_width,
               static_cast<int>(name.size() + type.size() + 13));
  text.put('\n');
}

void append_global_entry(text_buffer& text, const run_state& run,
                         std::string_view name, const var_rec& v,
                         int line_width) {
  text_builder out(text);
  append_global_entry(out, run, name, v, line_width);
  out.flush();
}

void append_summary_entry(text_builder& text, const run_state& run,
                          const func_rec& f) {
  // "{%-12s}   :    %-5d   :   %s()  [%s]\n", or [NONE] for the line.
  text.put('{');
  text.left(run.modules.name(f.module), 12);
  if (f.line >= 1) {
    text.put("}   :    ");
    text.number_left(f.line, 5);
  } else {
    text.put("}   :   [NONE]");
  }
  text.put("   :   ");
  text.put(f.name);
  text.put("()  [");
  text.put(run.types.type_names[static_cast<std::size_t>(f.type)]);
  text.put("]\n");
}

void append_summary_entry(text_buffer& text, const run_state& run,
                          const func_rec& f) {
  text_builder out(text);
  append_summary_entry(out, run, f);
  out.flush();
}

void begin_globals_section(const run_state& run, int line_width) {
  print_section_title(run.out, run.print_date, 0, line_width);
}

void begin_function_summary(const run_state& run, int line_width) {
  print_section_title(run.out, run.print_date, 1, line_width);
  std::fputs("    Module       :   Origin   :  Function\n", run.out);
  print_rule(run.out, line_width, '-');
}

void end_listing_section(const run_state& run, int line_width) {
  print_rule(run.out, line_width, '-');
  std::fputs("\f\n", run.out);
}

void print_globals_section(run_state& run, int line_width) {
  std::FILE* out = run.out;
  begin_globals_section(run, line_width);
  text_buffer text;
  for (const auto& [name, v] : sorted_globals(run.syms.globals_root)) {
    append_global_entry(text, run, name, *v, line_width);
    if (text.size() >= kWriteSize) flush_text(out, text);
  }
  flush_text(out, text);
  end_listing_section(run, line_width);
}

void print_function_summary(run_state& run, int line_width) {
  std::FILE* out = run.out;
  begin_function_summary(run, line_width);
  text_buffer text;
  for (const func_rec* f : functions_by_name(run.syms)) {
    append_summary_entry(text, run, *f);
    if (text.size() >= kWriteSize) flush_text(out, text);
  }
  flush_text(out, text);
  end_listing_section(run, line_width);
}

}  // namespace vintra

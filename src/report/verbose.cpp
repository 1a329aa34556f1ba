// The verbose function section: one entry per function, its users from the
// function tree, everything else read back from its block in the record file.
// Every reading loop also stops at the end of the file.
#include <cstring>

#include "driver/run.h"
#include "report/put.h"
#include "report/report.h"
#include "symbols/record_file.h"

namespace vintra {

namespace {

// Reads a variable entry (name, type, line numbers up to its "\n") and
// prints it with its line numbers wrapped at the line width.
// name and text are scratch buffers that the caller keeps between entries.
void print_variable_entry(record_reader& in, std::FILE* out,
                          const run_state& run, int line_width,
                          std::string& name, std::string& text) {
  long type = 0;
  in.name(name);
  in.number(type);
  text.append("     ");
  text.append(name);
  text.append(" [");
  text.append(run.types.type_names[static_cast<std::size_t>(type)]);
  text.append("]\n          ");
  int column = 10;
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    long line = 0;
    if (!in.number(line)) break;
    column += 6;
    if (column > line_width) {
      text.append("\n          ");
      column = 16;
    }
    append_number_left(text, line, 6);
  }
  text.push_back('\n');
  flush_text(out, text);
}

void print_block(run_state& run, const func_rec& f, int line_width,
                 std::string& text) {
  std::FILE* out = run.out;
  const std::string& module = run.modules.name(f.module);
  std::string name;
  long number = 0;

  std::fputs("\n", out);
  print_rule(out, line_width, '-');
  std::fputs("   CALLS:", out);
  record_reader in(run.record_file, f.record_pos);
  int column = 1000;
  int entries = 0;
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    ++entries;
    if (column >= line_width) {
      std::fputs("\n", out);
      column = 20;
    }
    in.name(name);
    in.number(number);
    put_text(out, "   {");
    put_left(out, module, 12);
    putc_unlocked('}', out);
    if (name.size() <= 20) {
      put_right(out, name, 20);
    } else {
      put_text(out, std::string_view(name).substr(0, 17));
      put_text(out, "...");
    }
    put_text(out, "()");
    column += 40;
  }
  if (entries == 0) std::fputs("  [NONE]", out);
  std::fputs("\n", out);

  print_rule(out, line_width, '-');
  std::fputs("   INPUT PARAMETERS:\n", out);
  for (;;) {
    const int c = in.get();
    if (c == '\t') {
      std::fputs("     [NONE]\n", out);
      break;
    }
    if (c == '\n' || c == EOF) break;
    in.name(name);
    in.number(number);
    put_text(out, "     ");
    put_text(out, name);
    put_text(out, " [");
    put_text(out, run.types.type_names[static_cast<std::size_t>(number)]);
    put_text(out, "]\n");
  }

  print_rule(out, line_width, '-');
  std::fputs("   LOCAL VARIABLES:\n", out);
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    if (c == '\t') {
      std::fputs("     [NONE]\n", out);
      continue;
    }
    if (c == '\v') {
      print_rule(out, line_width, '-');
      std::fputs("   GLOBAL VARIABLES:\n", out);
    }
    print_variable_entry(in, out, run, line_width, name, text);
  }
}

void print_format_string(std::FILE* out, const std::string& format) {
  // Examined in pairs: the second character of each pair says what to print.
  const char* s = format.c_str();
  std::size_t i = 0;
  while (s[i] != '\0' && i < 80) {
    ++i;
    if (s[i] == 'n')
      std::fputs(" \n", out);
    else if (s[i] == 'f')
      std::fputs("\f\n", out);
    if (s[i] == '\0') break;
    ++i;
  }
}

}  // namespace

void print_verbose_section(run_state& run, int line_width) {
  std::FILE* out = run.out;
  print_section_title(out, run.print_date, 2, line_width);
  std::string text;  // one entry's text, reused
  for (const func_rec* f : sorted_functions(run.syms.functions_root)) {
    if (f->line <= 0 && run.opts.list_undefined != 1) continue;
    std::fprintf(out, "%s()  [%s] : {%s} : %d\n", f->name.c_str(),
                 run.types.type_names[static_cast<std::size_t>(f->type)].c_str(),
                 run.modules.name(f->module).c_str(), f->line);
    print_rule(out, line_width, '=');
    std::fputs("   USERS:", out);
    if (f->users.empty())
      std::fputs("  [NONE]", out);
    else
      print_users(out, run, f->users, line_width, 0);
    if (f->record_pos == -1)
      std::fputs("\n", out);
    else
      print_block(run, *f, line_width, text);
    print_format_string(out, run.opts.format_string);
    print_rule(out, line_width, '=');
  }
  std::fputs("\f\n", out);
}

}  // namespace vintra

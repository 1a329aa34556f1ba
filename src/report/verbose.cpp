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
// adds it to text with its line numbers wrapped at the line width.
// name is a scratch buffer that the caller keeps between entries.
void append_variable_entry(record_reader& in, const run_state& run,
                           int line_width, std::string& name,
                           std::string& text) {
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
}

// The rule of print_rule, into a text.
void append_rule(std::string& text, int line_width, char c) {
  if (line_width > 1) text.append(static_cast<std::size_t>(line_width - 1), c);
  text.push_back('\n');
}

// The calls, parameters, locals and globals of one function, collected in
// text and written in one piece.
void print_block(run_state& run, const func_rec& f, int line_width,
                 std::string& text) {
  std::FILE* out = run.out;
  const std::string& module = run.modules.name(f.module);
  std::string name;
  long number = 0;

  text.push_back('\n');
  append_rule(text, line_width, '-');
  text.append("   CALLS:");
  record_reader in(run.record_file, f.record_pos);
  int column = 1000;
  int entries = 0;
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    ++entries;
    if (column >= line_width) {
      text.push_back('\n');
      column = 20;
    }
    in.name(name);
    in.number(number);
    text.append("   {");
    append_left(text, module, 12);
    text.push_back('}');
    if (name.size() <= 20) {
      text.append(20 - name.size(), ' ');
      text.append(name);
    } else {
      text.append(name, 0, 17);
      text.append("...");
    }
    text.append("()");
    column += 40;
  }
  if (entries == 0) text.append("  [NONE]");
  text.push_back('\n');

  append_rule(text, line_width, '-');
  text.append("   INPUT PARAMETERS:\n");
  for (;;) {
    const int c = in.get();
    if (c == '\t') {
      text.append("     [NONE]\n");
      break;
    }
    if (c == '\n' || c == EOF) break;
    in.name(name);
    in.number(number);
    text.append("     ");
    text.append(name);
    text.append(" [");
    text.append(run.types.type_names[static_cast<std::size_t>(number)]);
    text.append("]\n");
  }

  append_rule(text, line_width, '-');
  text.append("   LOCAL VARIABLES:\n");
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    if (c == '\t') {
      text.append("     [NONE]\n");
      continue;
    }
    if (c == '\v') {
      append_rule(text, line_width, '-');
      text.append("   GLOBAL VARIABLES:\n");
    }
    append_variable_entry(in, run, line_width, name, text);
  }
  flush_text(out, text);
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
  for (const func_rec* f : functions_by_name(run.syms)) {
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

/*
 * Prints the page layout shared by the report sections: a two-line header with the print date, a
 * rule of line_width - 1 copies of one character, and a section title centred under the header and
 * closed by a '=' rule. At width 131 the header is shifted right by a fixed indent; at any other
 * width it starts in the first column.
 */
#include <cstring>

#include "writers/report.h"

namespace vintra {

namespace {

// Indexed by the title argument of print_section_title, which must be 0 to 3.
const char* const kSectionTitles[] = {
    "G L O B A L  V A R I A B L E S / C O N S T A N T S",
    "F U N C T I O N  S U M M A R Y",
    "F U N C T I O N S",
    "S O U R C E  F I L E  S U M M A R Y",
};

const char* indent_for(int line_width) {
  return line_width == 131 ? "                          " : "";
}

// Writes from one stack buffer in chunks of at most 256 bytes; a count of 600 goes out as 256, 256
// and 88, and a count of zero or less writes nothing.
void print_repeated(std::FILE* out, char c, int count) {
  char buf[256];
  std::memset(buf, c, sizeof buf);
  while (count > 0) {
    const int n = count < 256 ? count : 256;
    std::fwrite(buf, 1, static_cast<std::size_t>(n), out);
    count -= n;
  }
}

}  // namespace

void print_page_header(std::FILE* out, const std::string& print_date,
                       int line_width) {
  const char* indent = indent_for(line_width);
  std::fprintf(out, "%s       Vintra C cross ref utility v3.0a.", indent);
  std::fprintf(out, "\n%s                      Printed on: %s\n", indent,
               print_date.c_str());
}

void print_rule(std::FILE* out, int line_width, char c) {
  print_repeated(out, c, line_width - 1);
  std::putc('\n', out);
}

void print_section_title(std::FILE* out, const std::string& print_date,
                         int title, int line_width) {
  print_page_header(out, print_date, line_width);
  const char* text = kSectionTitles[title];
  // Integer division drops an odd space: at width 80 the 17-character "F U N C T I O N S" gets (80
  // - 17) / 2 = 31 spaces.
  print_repeated(out, ' ',
                 (line_width - static_cast<int>(std::strlen(text))) / 2);
  std::fprintf(out, "%s\n", text);
  print_rule(out, line_width, '=');
}

}  // namespace vintra

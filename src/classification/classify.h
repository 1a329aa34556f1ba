// Identifier classification: decides from where a name stands whether it is
// a function definition, declaration or call, a parameter, local, global or
// global use, and files it.
#pragma once

#include <string_view>

namespace vintra {

struct run_state;
struct scan_state;

enum record_kind { definition = 0, call = 1, declaration = 2, variable = 3 };

/// Classifies st.ident, which ends at st.scan_pos. In the declaration
/// case it moves scan_pos (and may replace st.line_buf with the last line
/// read ahead) and advances line_no; in the definition case it sets
/// in_function.
void classify_identifier(run_state& run, scan_state& st);

void record_identifier(run_state& run, std::string_view name, int line,
                       int brace_depth, record_kind kind);

}  // namespace vintra

// Identifier classification: decides from where a name stands whether it is
// a function definition, declaration or call, a parameter, local, global or
// global use, and files it.
#pragma once

#include <string_view>

#include "classification/scan.h"

namespace vintra {

enum class record_kind { definition, call, declaration, variable };

/// Classifies w.ident, which ends at w.scan_pos. In the declaration case
/// it moves scan_pos (and may make a later line, read ahead, the current
/// one); in the definition case it sets in_function.
void classify_identifier(scan_context& scan, file_walk& w);

}  // namespace vintra

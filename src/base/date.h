// The date line of the page headers.
#pragma once

#include <ctime>
#include <string>

namespace vintra {

/// "Sat Dec 12 18:17:17 2026\n": English names whatever the locale.
std::string format_date_line(const std::tm& t);

}  // namespace vintra

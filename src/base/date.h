// The date line of the page headers.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vintra {

/// "Sat Dec 12 18:17:17 2026\n": English names whatever the locale.
std::string format_date_line(const std::tm& t);

/// The date line, in UTC, of a time given as seconds since 1970 the way
/// SOURCE_DATE_EPOCH gives it: decimal digits only (no sign, no blanks), a
/// number that fits a time_t and has a calendar date. Nothing for any other
/// text, the empty one included.
std::optional<std::string> utc_date_line(std::string_view seconds);

}  // namespace vintra

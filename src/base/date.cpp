/*
 * Builds the page header's date line, with English day and month names, either from a broken-down
 * time or from a decimal count of seconds taken as UTC. utc_date_line accepts digits only, stops
 * before the count would overflow time_t, converts it with gmtime_r, and hands the result to
 * format_date_line.
 */
#include "base/date.h"

#include <cstdio>
#include <limits>

namespace vintra {

std::string format_date_line(const std::tm& t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed",
                                      "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                        "May", "Jun", "Jul", "Aug",
                                        "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  // The double modulo keeps an out-of-range field inside the name tables, so tm_mon of -1 gives
  // ((-1 % 12) + 12) % 12 = 11, "Dec".
  std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %4d\n",
                kDays[(t.tm_wday % 7 + 7) % 7],
                kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec, t.tm_year + 1900);
  return buf;
}

std::optional<std::string> utc_date_line(std::string_view seconds) {
  if (seconds.empty()) return std::nullopt;
  constexpr std::time_t kMax = std::numeric_limits<std::time_t>::max();
  std::time_t t = 0;
  for (const char c : seconds) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Checking before the multiply keeps t * 10 + digit at or below kMax, since t ≤ (kMax - digit)
    // / 10 implies it.
    if (t > (kMax - digit) / 10) return std::nullopt;
    t = t * 10 + digit;
  }
  std::tm tm{};
  // gmtime_r refuses a time whose year does not fit an int.
  if (::gmtime_r(&t, &tm) == nullptr) return std::nullopt;
  return format_date_line(tm);
}

}  // namespace vintra

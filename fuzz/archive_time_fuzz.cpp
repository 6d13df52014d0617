// The archive time entry never crashes and its verdict keeps to the terminal's
// rules, stated here by what they mean rather than how they are computed: four
// digits with hour 0-24 and minute 0-59 pass the format; a time passes the
// clock when its hour is one of the 13 local hours up to and including the
// present one; an accepted start lies in that window, on the five minutes.
//
// Input: eight bytes of UTC seconds (1980-2100), then the typed text; the same
// bytes also drive a TimeEntry through digits and rub-outs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "supplement/section4/archive_time.h"

namespace {

using namespace std::chrono;
namespace s4 = supplement::section4;

[[noreturn]] void fail(const char* what, std::string_view digits, long long seconds) {
  std::fprintf(stderr, "%s\ndigits \"%.*s\" at UTC second %lld\n", what, static_cast<int>(digits.size()), digits.data(),
               seconds);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t raw = 0;
  std::memcpy(&raw, data, 8);
  constexpr long long first = 315532800;            // 1980-01-01
  constexpr long long span = 4102444800LL - first;  // to 2100-01-01
  const long long seconds = first + static_cast<long long>(raw % static_cast<std::uint64_t>(span));
  const console::TimePoint now{std::chrono::seconds(seconds)};
  const std::string_view digits(reinterpret_cast<const char*>(data + 8), size - 8);

  const s4::ArchiveTime result = s4::check_archive_time(digits, now);

  bool format = digits.size() == 4;
  for (const char c : digits) format = format && c >= '0' && c <= '9';
  const int hh = format ? (digits[0] - '0') * 10 + (digits[1] - '0') : 0;
  const int mm = format ? (digits[2] - '0') * 10 + (digits[3] - '0') : 0;
  format = format && hh <= 24 && mm <= 59;
  if ((result.verdict == s4::TimeVerdict::invalid_time) == format) fail("format verdict wrong", digits, seconds);

  if (format) {
    const long long local = seconds - 6 * 3600;  // local standard time
    const int local_hour = static_cast<int>(((local % 86400) + 86400) % 86400 / 3600);
    const int hours_back = ((local_hour - hh % 24) % 24 + 24) % 24;
    const bool in_window = hours_back <= 12;
    if ((result.verdict == s4::TimeVerdict::accepted) != in_window) fail("clock verdict wrong", digits, seconds);
    if (result.verdict == s4::TimeVerdict::accepted) {
      const long long start = duration_cast<std::chrono::seconds>(result.start.time_since_epoch()).count();
      const long long hour_start = seconds - seconds % 3600;
      // Within the window: from 12 hours before the present hour to the end of the present hour.
      if (start < hour_start - 12 * 3600 || start >= hour_start + 3600)
        fail("start outside the window", digits, seconds);
      if (start % 300 != 0) fail("start not on the five minutes", digits, seconds);
      const long long start_local = ((start - 6 * 3600) % 86400 + 86400) % 86400;
      // Shown as typed, to the five minutes: 2400 stays 2400 though it starts at 0000.
      char shown[8];
      std::snprintf(shown, sizeof shown, "%02d%02d", hh, mm - mm % 5);
      if (result.shown != shown) fail("shown time is not the typed time", digits, seconds);
      if ((start_local / 3600) != hh % 24 || (start_local % 3600 / 60) != mm - mm % 5)
        fail("start is not the typed time", digits, seconds);
    }
  }

  // The entry: digits go in (a fifth replaces the fourth), any other byte rubs one out.
  s4::TimeEntry entry;
  for (const char c : digits) {
    const std::size_t before = entry.digits().size();
    if (c >= '0' && c <= '9') {
      const int at = entry.type_digit(c);
      if (at != static_cast<int>(entry.digits().size()) || entry.digits().size() > 4 || entry.digits().back() != c)
        fail("typed digit not at its position", digits, seconds);
      if (before == 4 && entry.digits().size() != 4) fail("a fifth digit lengthened the entry", digits, seconds);
    } else {
      const int was = entry.rub_out();
      if (was != static_cast<int>(before) || entry.digits().size() != (before == 0 ? 0 : before - 1))
        fail("rub-out did not drop the last digit", digits, seconds);
    }
  }
  return 0;
}

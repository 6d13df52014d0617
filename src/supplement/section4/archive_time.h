// The starting time of a two-hour archive as the trainee types it: four digits of
// local standard time (HHMM), and the check that the terminal makes of them.
#pragma once

#include <string>
#include <string_view>

#include "console/device.h"

namespace supplement::section4 {

// The digits typed so far, at most four; a fifth digit replaces the fourth.
class TimeEntry {
 public:
  // Takes a digit and returns the position (1-4) it now occupies.
  int type_digit(char digit);
  // Drops the last digit and returns the position it had, or 0 when there was none.
  int rub_out();
  const std::string& digits() const { return digits_; }

 private:
  std::string digits_;
};

enum class TimeVerdict { accepted, invalid_time, time_not_found };

struct ArchiveTime {
  TimeVerdict verdict = TimeVerdict::invalid_time;
  console::TimePoint start{};  // UTC instant of the first observation (when accepted)
  std::string shown;           // HHMM as typed, minutes rounded down to five
};

// Checks `digits` against the clock: four digits, hour 0-24 and minute 0-59, and an
// hour within the last 12 local hours. A time later than the present hour lies on the
// previous day; hour 24 is the midnight that began today and is shown as typed.
ArchiveTime check_archive_time(std::string_view digits, console::TimePoint now);

}  // namespace supplement::section4

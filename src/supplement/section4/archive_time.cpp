/*
 * Turns the keys of a time entry into a checked UTC start. TimeEntry keeps the digits and reports
 * the position a key affected, so its caller knows which screen cell to redraw. check_archive_time
 * takes the finished string and tests form, then range, then the hour window, before it settles
 * the date.
 */
#include "supplement/section4/archive_time.h"

#include <chrono>

#include "supplement/section4/five_minute_obs.h"

namespace supplement::section4 {

namespace {

using namespace std::chrono;

std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The hour lies outside the 12 hours up to and including the present local hour.
bool outside_window(int hour, int local_hour) {
  // At local hour 9, hours 10 to 20 are refused, while 21 to 23 pass as yesterday's.
  if (local_hour <= 12) return local_hour < hour && hour < local_hour + 12;
  return hour < local_hour - 12 || hour > local_hour;
}

}  // namespace

int TimeEntry::type_digit(char digit) {
  if (digits_.size() == 4) digits_.pop_back();
  digits_ += digit;
  return static_cast<int>(digits_.size());
}

int TimeEntry::rub_out() {
  if (digits_.empty()) return 0;
  const int position = static_cast<int>(digits_.size());
  digits_.pop_back();
  return position;
}

ArchiveTime check_archive_time(std::string_view digits, TimePoint now) {
  ArchiveTime result;
  if (digits.size() != 4) return result;
  for (const char c : digits)
    if (c < '0' || c > '9') return result;
  int hour = (digits[0] - '0') * 10 + (digits[1] - '0');
  const int minute = (digits[2] - '0') * 10 + (digits[3] - '0');
  if (hour > 24 || minute > 59) return result;

  const TimePoint local_now = utc_to_local(now);
  const auto today = floor<days>(local_now);
  const int local_hour = static_cast<int>(duration_cast<hours>(local_now - today).count());
  if (outside_window(hour, local_hour)) {
    result.verdict = TimeVerdict::time_not_found;
    return result;
  }
  const int rounded = minute - minute % 5;
  result.shown = two_digits(hour) + two_digits(rounded);  // as typed: 2400 stays 2400
  // Hour 24 becomes 0 after the window test and after `shown` is set. At 09:00 local, 2213 gives
  // 2210 yesterday, which is 0410Z today.
  if (hour == 24) hour = 0;
  const auto day = hour > local_hour ? today - days(1) : today;
  result.verdict = TimeVerdict::accepted;
  result.start = local_to_utc(TimePoint{day} + hours(hour) + minutes(rounded));
  return result;
}

}  // namespace supplement::section4

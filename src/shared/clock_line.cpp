// The terminal's running clock and the report time group, both from the
// computer's clock, which runs on GMT. The station's local standard time is
// 6 hours behind it all year; the date beside the local time is the local date.
#include "shared/clock_line.h"

#include <chrono>
#include <string>

#include "shared/screen_text.h"

namespace shared {
namespace {

using namespace std::chrono;

constexpr hours local_offset{6};

std::string two_digits(unsigned v) { return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

struct Parts {
  year_month_day date;
  hh_mm_ss<seconds> time;
};

Parts parts_of(sys_seconds t) {
  const sys_days day = floor<days>(t);
  return {year_month_day{day}, hh_mm_ss<seconds>{t - day}};
}

}  // namespace

void show_clock_line(console::Console& con, int row) {
  const sys_seconds now = floor<seconds>(con.now());
  const Parts utc = parts_of(now);
  const Parts local = parts_of(now - local_offset);
  const auto hour = [](const Parts& p) { return two_digits(static_cast<unsigned>(p.time.hours().count())); };

  line_at(con, row, 1,
          hour(local) + ":" + two_digits(static_cast<unsigned>(local.time.minutes().count())) + ":" +
              two_digits(static_cast<unsigned>(local.time.seconds().count())));
  line_at(con, row, 10,
          two_digits(static_cast<unsigned>(local.date.month())) + "/" +
              two_digits(static_cast<unsigned>(local.date.day())) + "/" +
              two_digits(static_cast<unsigned>(static_cast<int>(local.date.year()) % 100)));
  line_at(con, row, 19, hour(utc) + two_digits(static_cast<unsigned>(utc.time.minutes().count())) + "Z");
}

std::string report_time_group_at(console::TimePoint utc) {
  // Minute 56 of the latest hour whose minute 56 has passed: the routine hourly observation.
  sys_seconds t = floor<seconds>(utc);
  if (parts_of(t).time.minutes() < minutes{56}) t -= hours{1};
  const Parts p = parts_of(t);
  return two_digits(static_cast<unsigned>(p.date.day())) + two_digits(static_cast<unsigned>(p.time.hours().count())) +
         "56Z";
}

void make_report_time_group(console::Console& con) { con.shared().report_time_group = report_time_group_at(con.now()); }

}  // namespace shared

/*
 * Builds the texts of made-up observations from instants and a wind speed. recent_slots and
 * archive_one_slots choose the slots that a page shows, and observation_time turns a slot into the
 * date and groups that the report builders join with fixed weather. Random fractions come from the
 * caller, so equal input gives equal text.
 */
#include "supplement/section4/five_minute_obs.h"

#include <chrono>
#include <cmath>

namespace supplement::section4 {

namespace {

using namespace std::chrono;

constexpr auto local_offset = hours(6);
constexpr auto slot_length = minutes(5);

std::string two_digits(long value) {
  // Taking the tens digit modulo 10 keeps the last two digits of a value of 100 or more.
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

struct Parts {
  int year, month, day, hour, minute;
};

Parts parts_of(TimePoint t) {
  const auto day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss time{floor<minutes>(t - day)};
  return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), int(time.hours().count()),
          int(time.minutes().count())};
}

}  // namespace

TimePoint local_to_utc(TimePoint local) { return local + local_offset; }
TimePoint utc_to_local(TimePoint utc) { return utc - local_offset; }

TimePoint five_minute_slot(TimePoint utc) {
  const auto since_epoch = floor<minutes>(utc).time_since_epoch();
  return TimePoint{since_epoch - since_epoch % slot_length};
}

// The local date and the UTC group can differ by a day: 20:10 local on 07/02 has the group
// 030210Z.
ObservationTime observation_time(TimePoint slot) {
  const Parts local = parts_of(utc_to_local(slot));
  const Parts utc = parts_of(slot);
  ObservationTime t;
  t.date = two_digits(local.month) + "/" + two_digits(local.day) + "/" + two_digits(local.year % 100);
  t.time = " " + two_digits(local.hour) + ":" + two_digits(local.minute) + ":31";
  t.group = two_digits(utc.day) + two_digits(utc.hour) + two_digits(utc.minute) + "Z";
  t.utc_hour = utc.hour;
  t.minute = utc.minute;
  return t;
}

std::array<TimePoint, 6> recent_slots(TimePoint now) {
  std::array<TimePoint, 6> slots;
  TimePoint slot = five_minute_slot(now);
  // Filled from the back: at 14:58 the last element is 14:55 and the first is 14:30.
  for (auto it = slots.rbegin(); it != slots.rend(); ++it, slot -= slot_length) *it = slot;
  return slots;
}

std::vector<TimePoint> archive_one_slots(TimePoint start, TimePoint now) {
  std::vector<TimePoint> slots{start};
  for (TimePoint slot = start + slot_length; slots.size() < 6 && slot <= floor<minutes>(now); slot += slot_length)
    slots.push_back(slot);
  return slots;
}

std::string additive_groups(int utc_hour) {
  // The tests are independent and add up: hour 23 gets all three parts, hour 5 the first and last,
  // hour 2 just the last and hour 3 none.
  std::string groups;
  if ((utc_hour + 1) % 6 == 0) groups += " 10241 20229";
  if (utc_hour == 23) groups += " 402470221";
  if ((utc_hour + 1) % 3 == 0) groups += " 51002";
  return groups;
}

std::string wind_speed_text(double fraction) {
  // Gives 0 to 18 for a fraction below 1, and results under ten become 10: 0.3 gives 5 and so 10,
  // while 0.9 gives 17.
  const int speed = static_cast<int>(std::floor(19 * fraction));
  return speed < 10 ? "10" : two_digits(speed);
}

ObservationLines recent_observation(TimePoint slot, const std::string& wind_speed) {
  const ObservationTime t = observation_time(slot);
  ObservationLines lines;
  // The report breaks after 25 to fit the screen row; the second line goes on with 700.
  lines.first = t.date + t.time + "  5-MIN KQZV " + t.group + " 190" + wind_speed + "KT 10SM CLR 24/03 A3001 1410 25";
  lines.second = "700 180/19 RMK AO2";
  // Slots fall on multiples of five, so this picks minutes 50 and 55.
  if (t.minute >= 50) lines.second += " SLP155 T02330033" + additive_groups(t.utc_hour);
  return lines;
}

ObservationLines archive_first_observation(TimePoint slot) {
  return {"5-MIN KQZV " + observation_time(slot).group + " 19019KT 10SM SCT025 BKN050 24/03 A3001 1410 25 700 180/19 ",
          "RMK AO2"};
}

ObservationLines archive_later_observation(TimePoint slot, const std::string& wind_speed) {
  return {"5-MIN KQZV " + observation_time(slot).group + " 190" + wind_speed +
              "KT 10SM SCT025 BKN050 24/03 A3001 1410 25 700 180/19",
          "RMK AO2"};
}

}  // namespace supplement::section4

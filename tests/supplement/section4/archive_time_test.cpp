/*
 * Checks how a typed local time is turned into the start of an archive listing, and how the digits
 * of such a time are collected. check_archive_time gets the digits and the present moment and
 * returns a verdict; for an accepted time it also gives the text to show and the moment of the
 * first observation. The tests turn that moment back into local date and time, so a wrong choice
 * between today and yesterday is noticed. TimeEntry is tested on its own, as it needs no clock.
 */
#include "supplement/section4/archive_time.h"

#include <gtest/gtest.h>

#include <string>

#include "supplement/section4/five_minute_obs.h"
#include "support/scripted_device.h"

namespace {

using namespace supplement::section4;
using testing_support::utc;

// Local 15:00 and 09:00 on 03/07/99, and local 00:10 on the first of March.
const TimePoint local_1500 = utc(1999, 3, 7, 21, 0);
// Local time is six hours behind the UTC value given here, so 15:00 becomes 09:00.
const TimePoint local_0900 = utc(1999, 3, 7, 15, 0);
const TimePoint local_0010_first = utc(1999, 3, 1, 6, 10);

struct TimeCase {
  const char* name;
  TimePoint now;
  const char* digits;
  TimeVerdict verdict;
  const char* shown;        // accepted: HHMM as listed
  const char* local_start;  // accepted: "MM/DD/YY HH:MM" of the first observation
};

class ArchiveTimeCheck : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ArchiveTimeCheck, AcceptsTheLastTwelveHoursOnly) {
  const TimeCase& c = GetParam();
  const ArchiveTime time = check_archive_time(c.digits, c.now);
  // An unexpected verdict stops the case at once, since the remaining checks apply to an accepted
  // time.
  ASSERT_EQ(time.verdict, c.verdict);
  if (c.verdict != TimeVerdict::accepted) return;
  EXPECT_EQ(time.shown, c.shown);
  const ObservationTime start = observation_time(time.start);
  // The first six characters of the time are a blank and HH:MM, which drops the seconds: 03/07/99
  // and the blank with 09:30 give the expected text.
  EXPECT_EQ(start.date + start.time.substr(0, 6), c.local_start);
}

constexpr auto accepted = TimeVerdict::accepted;
constexpr auto invalid = TimeVerdict::invalid_time;
constexpr auto not_found = TimeVerdict::time_not_found;

// At 15:00 the window opens at 03:00, so 0230 is too old; at 09:00 it opens at 21:00 of the day
// before, so 2059 is. The present hour counts as a whole, which lets 0947 pass at 09:00, and
// minutes go down to a multiple of five, giving 0945. 2400 means the midnight that began today:
// nine hours back at 09:00, but fifteen at 15:00 and therefore not found.
INSTANTIATE_TEST_SUITE_P(
    Entries, ArchiveTimeCheck,
    ::testing::Values(
        TimeCase{"afternoon_morning", local_1500, "0930", accepted, "0930", "03/07/99 09:30"},
        TimeCase{"afternoon_oldest_hour", local_1500, "0300", accepted, "0300", "03/07/99 03:00"},
        TimeCase{"afternoon_present_hour", local_1500, "1500", accepted, "1500", "03/07/99 15:00"},
        TimeCase{"afternoon_too_old", local_1500, "0230", not_found, "", ""},
        TimeCase{"afternoon_later_today", local_1500, "1600", not_found, "", ""},
        TimeCase{"morning_previous_evening", local_0900, "2330", accepted, "2330", "03/06/99 23:30"},
        TimeCase{"morning_oldest_hour", local_0900, "2100", accepted, "2100", "03/06/99 21:00"},
        TimeCase{"morning_too_old", local_0900, "2059", not_found, "", ""},
        TimeCase{"morning_afternoon", local_0900, "1500", not_found, "", ""},
        TimeCase{"midnight_as_2400", local_0900, "2400", accepted, "2400", "03/07/99 00:00"},
        TimeCase{"present_hour_ahead_of_the_clock", local_0900, "0947", accepted, "0945", "03/07/99 09:45"},
        TimeCase{"rounded_within_hour", local_1500, "0947", accepted, "0945", "03/07/99 09:45"},
        TimeCase{"evening_before_the_first", local_0010_first, "2350", accepted, "2350", "02/28/99 23:50"},
        TimeCase{"minute_60", local_1500, "1260", invalid, "", ""},
        TimeCase{"hour_25", local_1500, "2500", invalid, "", ""},
        TimeCase{"afternoon_2400", local_1500, "2400", not_found, "", ""},
        TimeCase{"two_digits", local_1500, "12", invalid, "", ""},
        TimeCase{"nothing", local_1500, "", invalid, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeEntry, HoldsFourDigitsAndRubsOutTheLast) {
  TimeEntry entry;
  // Nothing can be rubbed out of an empty entry, and the 0 tells the caller so.
  EXPECT_EQ(entry.rub_out(), 0);
  for (const char c : std::string("1234")) entry.type_digit(c);
  // With four digits held, another one replaces the fourth, so 1234 becomes 1235. The result is
  // the place of the digit written, as it is for the digit rubbed out below.
  EXPECT_EQ(entry.type_digit('5'), 4);
  EXPECT_EQ(entry.digits(), "1235");
  EXPECT_EQ(entry.rub_out(), 4);
  EXPECT_EQ(entry.digits(), "123");
  EXPECT_EQ(entry.type_digit('9'), 4);
  EXPECT_EQ(entry.digits(), "1239");
}

}  // namespace

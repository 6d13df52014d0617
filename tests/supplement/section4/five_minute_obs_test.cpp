/*
 * Checks the texts that the five-minute code builds for a given clock reading: slot lists, dates,
 * groups and whole two-line observations. The parameterized suites hand a UTC time to the slot
 * functions and pass the resulting slots through stamp, so a wrong minute, local date or UTC day
 * shows up as a readable difference. The plain tests compare the composed lines, the
 * hour-dependent groups and the wind speed text exactly, spaces included.
 */
#include "supplement/section4/five_minute_obs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/scripted_device.h"

namespace {

using namespace supplement::section4;
using testing_support::utc;

// "date time group" of an observation time, as one text.
std::string stamp(TimePoint slot) {
  const ObservationTime t = observation_time(slot);
  // Only the space before the group is added here; the one between date and time in the expected
  // texts has to come from those fields themselves.
  return t.date + t.time + " " + t.group;
}

struct RecentCase {
  const char* name;
  TimePoint now;
  std::array<const char*, 6> stamps;  // oldest (row 4) first
};

class RecentList : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentList, RunsBackFromTheCurrentSlotWithLocalDatesAndUtcGroups) {
  const auto slots = recent_slots(GetParam().now);
  // The failure text names the screen row of the slot: i = 0 is row 4 and i = 5 is row 14.
  for (std::size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(stamp(slots[i]), GetParam().stamps[i]) << "row " << 4 + 2 * i;
}

// Local time is six hours behind UTC and the seconds read 31 whatever the clock holds. The newest
// slot is the minute rounded down to a multiple of five: 18:39:59 gives 18:35, and the list starts
// 25 minutes earlier at 18:10. The date follows local time but the day in the group follows UTC,
// so 00:05 UTC on the 8th reads 03/07/99 18:05:31 with 080005Z.
INSTANTIATE_TEST_SUITE_P(
    Clock, RecentList,
    ::testing::Values(
        RecentCase{"noon_on_a_multiple_of_five",
                   utc(1999, 3, 7, 18, 35, 10),
                   {"03/07/99 12:10:31 071810Z", "03/07/99 12:15:31 071815Z", "03/07/99 12:20:31 071820Z",
                    "03/07/99 12:25:31 071825Z", "03/07/99 12:30:31 071830Z", "03/07/99 12:35:31 071835Z"}},
        RecentCase{"minutes_rounded_down",
                   utc(1999, 3, 7, 18, 39, 59),
                   {"03/07/99 12:10:31 071810Z", "03/07/99 12:15:31 071815Z", "03/07/99 12:20:31 071820Z",
                    "03/07/99 12:25:31 071825Z", "03/07/99 12:30:31 071830Z", "03/07/99 12:35:31 071835Z"}},
        RecentCase{"local_midnight",
                   utc(1999, 3, 7, 6, 12, 40),
                   {"03/06/99 23:45:31 070545Z", "03/06/99 23:50:31 070550Z", "03/06/99 23:55:31 070555Z",
                    "03/07/99 00:00:31 070600Z", "03/07/99 00:05:31 070605Z", "03/07/99 00:10:31 070610Z"}},
        RecentCase{"first_of_a_month",
                   utc(1999, 3, 1, 6, 10),
                   {"02/28/99 23:45:31 010545Z", "02/28/99 23:50:31 010550Z", "02/28/99 23:55:31 010555Z",
                    "03/01/99 00:00:31 010600Z", "03/01/99 00:05:31 010605Z", "03/01/99 00:10:31 010610Z"}},
        RecentCase{"new_year",
                   utc(2000, 1, 1, 6, 10),
                   {"12/31/99 23:45:31 010545Z", "12/31/99 23:50:31 010550Z", "12/31/99 23:55:31 010555Z",
                    "01/01/00 00:00:31 010600Z", "01/01/00 00:05:31 010605Z", "01/01/00 00:10:31 010610Z"}},
        RecentCase{"leap_year_march",
                   utc(2000, 3, 1, 6, 10),
                   {"02/29/00 23:45:31 010545Z", "02/29/00 23:50:31 010550Z", "02/29/00 23:55:31 010555Z",
                    "03/01/00 00:00:31 010600Z", "03/01/00 00:05:31 010605Z", "03/01/00 00:10:31 010610Z"}},
        RecentCase{"utc_midnight_in_the_local_evening",
                   utc(1999, 3, 8, 0, 5),
                   {"03/07/99 17:40:31 072340Z", "03/07/99 17:45:31 072345Z", "03/07/99 17:50:31 072350Z",
                    "03/07/99 17:55:31 072355Z", "03/07/99 18:00:31 080000Z", "03/07/99 18:05:31 080005Z"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentObservation, ComposesBothRowsAndAddsTheGroupsAtMinutes50And55) {
  // A July time is also shifted by six hours, 18:35 to 12:35, so no daylight saving is applied.
  // The speed text goes straight after the direction 190: "12" gives 19012KT.
  const ObservationLines plain = recent_observation(utc(1996, 7, 9, 18, 35), "12");
  EXPECT_EQ(plain.first, "07/09/96 12:35:31  5-MIN KQZV 091835Z 19012KT 10SM CLR 24/03 A3001 1410 25");
  EXPECT_EQ(plain.second, "700 180/19 RMK AO2");

  for (const int minute : {50, 55}) {
    const ObservationLines late = recent_observation(utc(1999, 3, 7, 23, minute), "10");
    EXPECT_EQ(late.second, "700 180/19 RMK AO2 SLP155 T02330033 10241 20229 402470221 51002") << minute;
  }
  // Minute 45 gets no extra groups, even in hour 23, which has the longest list at minutes 50 and
  // 55. Hour 0 at minute 55 still gets SLP155 and T02330033, because only what follows them
  // depends on the hour.
  EXPECT_EQ(recent_observation(utc(1999, 3, 7, 23, 45), "10").second, "700 180/19 RMK AO2");
  EXPECT_EQ(recent_observation(utc(1999, 3, 7, 2, 50), "10").second, "700 180/19 RMK AO2 SLP155 T02330033 51002");
  EXPECT_EQ(recent_observation(utc(1999, 3, 7, 0, 55), "10").second, "700 180/19 RMK AO2 SLP155 T02330033");
}

// The non-empty texts begin with their own space, so they can be appended to the remarks without a
// separator, and an hour with no groups leaves no trailing blank. In the listed hours 51002 comes
// last; 5, 11, 17 and 23 put 10241 20229 before it, and 23 also has 402470221 in between.
TEST(AdditiveGroups, FollowTheUtcHour) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""},
      {1, ""},
      {2, " 51002"},
      {5, " 10241 20229 51002"},
      {8, " 51002"},
      {11, " 10241 20229 51002"},
      {17, " 10241 20229 51002"},
      {20, " 51002"},
      {22, ""},
      {23, " 10241 20229 402470221 51002"},
  };
  for (const auto& [hour, groups] : cases) EXPECT_EQ(additive_groups(hour), groups) << "hour " << hour;
}

TEST(WindSpeed, IsTenToEighteenKnots) {
  // The results fit a fraction scaled by 19, cut to a whole number and raised to at least 10: 0.52
  // gives 9.88 and so 10, 0.58 gives 11.02 and so 11, 0.9999 gives 18.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "10"}, {0.52, "10"}, {0.53, "10"}, {0.58, "11"}, {0.9, "17"}, {0.9999, "18"},
  };
  for (const auto& [fraction, speed] : cases) EXPECT_EQ(wind_speed_text(fraction), speed) << fraction;
}

struct ArchiveCase {
  const char* name;
  TimePoint start, now;
  std::vector<TimePoint> slots;
};

class ArchiveOne : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(ArchiveOne, RunsForwardAndStopsAtThePresent) {
  std::vector<std::string> listed, expected;
  for (const TimePoint slot : archive_one_slots(GetParam().start, GetParam().now)) listed.push_back(stamp(slot));
  for (const TimePoint slot : GetParam().slots) expected.push_back(stamp(slot));
  // Comparing whole vectors of texts also catches a missing or extra slot.
  EXPECT_EQ(listed, expected);
}

// A slot counts as present once its minute has begun, so 21:10 is listed at 21:10:59. The start is
// listed even when it lies ahead of the clock, and a start hours ago yields six slots, not a run
// up to now.
INSTANTIATE_TEST_SUITE_P(
    Clock, ArchiveOne,
    ::testing::Values(
        ArchiveCase{"hours_ago",
                    utc(1999, 3, 7, 15, 30),
                    utc(1999, 3, 7, 21, 0),
                    {utc(1999, 3, 7, 15, 30), utc(1999, 3, 7, 15, 35), utc(1999, 3, 7, 15, 40), utc(1999, 3, 7, 15, 45),
                     utc(1999, 3, 7, 15, 50), utc(1999, 3, 7, 15, 55)}},
        ArchiveCase{"current_hour",
                    utc(1999, 3, 7, 21, 5),
                    utc(1999, 3, 7, 21, 17, 30),
                    {utc(1999, 3, 7, 21, 5), utc(1999, 3, 7, 21, 10), utc(1999, 3, 7, 21, 15)}},
        ArchiveCase{"slot_on_the_present_minute",
                    utc(1999, 3, 7, 21, 5),
                    utc(1999, 3, 7, 21, 10, 59),
                    {utc(1999, 3, 7, 21, 5), utc(1999, 3, 7, 21, 10)}},
        ArchiveCase{"ahead_of_the_clock", utc(1999, 3, 7, 21, 45), utc(1999, 3, 7, 21, 17), {utc(1999, 3, 7, 21, 45)}},
        ArchiveCase{
            "into_the_next_hour_stops_too",
            utc(1999, 3, 7, 20, 40),
            utc(1999, 3, 7, 20, 58),
            {utc(1999, 3, 7, 20, 40), utc(1999, 3, 7, 20, 45), utc(1999, 3, 7, 20, 50), utc(1999, 3, 7, 20, 55)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveObservation, FirstHasTheFixedWindAndLaterOnesTheDrawnOne) {
  const ObservationLines first = archive_first_observation(utc(1999, 3, 8, 0, 5));
  EXPECT_EQ(first.first, "5-MIN KQZV 080005Z 19019KT 10SM SCT025 BKN050 24/03 A3001 1410 25 700 180/19 ");
  EXPECT_EQ(first.second, "RMK AO2");
  // Unlike the recent observation, an archived one gets no extra groups at minute 55. Its first
  // line also ends without the blank that closes the line of the first observation.
  const ObservationLines later = archive_later_observation(utc(1999, 3, 7, 23, 55), "14");
  EXPECT_EQ(later.first, "5-MIN KQZV 072355Z 19014KT 10SM SCT025 BKN050 24/03 A3001 1410 25 700 180/19");
  EXPECT_EQ(later.second, "RMK AO2");
}

}  // namespace

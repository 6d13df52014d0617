#include "shared/clock_line.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/case_name.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace {

using testing_support::shows;
using testing_support::utc;

// One instant with its expected texts. Local time is six hours behind UTC in each case, so
// 14:05:09 shows as 08:05:09, while the Z time and the group stay in UTC.
struct ClockCase {
  console::TimePoint at;
  const char* local_time;
  const char* local_date;
  const char* z_time;
  const char* report_time_group;
};

class ClockLine : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockLine, ShowsLocalTimeItsDateAndZTime) {
  const ClockCase& c = GetParam();
  testing_support::ScriptedDevice device(c.at);
  console::Console con(device);
  // The line takes no colour argument, so its groups must come out in the console's current
  // colours.
  con.set_colour(14, 0);
  shared::show_clock_line(con, 2);
  EXPECT_TRUE(shows(con.video(), 2, 1, c.local_time, 14, 0));
  EXPECT_TRUE(shows(con.video(), 2, 10, c.local_date, 14, 0));
  EXPECT_TRUE(shows(con.video(), 2, 19, c.z_time, 14, 0));
}

// The group is the UTC day, then the hour and minute of the last minute 56 reached. At 09:55 that
// is still 08:56 (100856Z), at 09:56 the new one counts at once (100956Z), and at 10:10 it still
// holds.
TEST_P(ClockLine, ReportTimeGroupNamesTheLatestMinute56) {
  const ClockCase& c = GetParam();
  EXPECT_EQ(shared::report_time_group_at(c.at), c.report_time_group);
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockLine,
    ::testing::Values(ClockCase{utc(1999, 3, 7, 14, 5, 9), "08:05:09", "03/07/99", "1405Z", "071356Z"},
                      // Midnight GMT: local 18:00 of the day before, and the group in the previous day's hour 23.
                      ClockCase{utc(1999, 3, 7, 0, 0, 0), "18:00:00", "03/06/99", "0000Z", "062356Z"},
                      ClockCase{utc(1999, 3, 10, 9, 55, 0), "03:55:00", "03/10/99", "0955Z", "100856Z"},
                      ClockCase{utc(1999, 3, 10, 9, 56, 0), "03:56:00", "03/10/99", "0956Z", "100956Z"},
                      ClockCase{utc(1999, 3, 10, 10, 10, 0), "04:10:00", "03/10/99", "1010Z", "100956Z"},
                      ClockCase{utc(1999, 3, 15, 0, 30, 0), "18:30:00", "03/14/99", "0030Z", "142356Z"},
                      // The day before the 1st is the real last day of the previous month.
                      ClockCase{utc(1999, 3, 1, 0, 30, 0), "18:30:00", "02/28/99", "0030Z", "282356Z"},
                      ClockCase{utc(2000, 3, 1, 0, 30, 0), "18:30:00", "02/29/00", "0030Z", "292356Z"},
                      ClockCase{utc(2000, 1, 1, 0, 30, 0), "18:30:00", "12/31/99", "0030Z", "312356Z"},
                      ClockCase{utc(1999, 5, 1, 0, 30, 0), "18:30:00", "04/30/99", "0030Z", "302356Z"},
                      // 06:00 GMT is local midnight, on the same date; 05:59:59 is still the day before.
                      ClockCase{utc(1999, 3, 7, 6, 0, 0), "00:00:00", "03/07/99", "0600Z", "070556Z"},
                      ClockCase{utc(1999, 3, 7, 5, 59, 59), "23:59:59", "03/06/99", "0559Z", "070556Z"},
                      ClockCase{utc(1999, 3, 7, 23, 56, 0), "17:56:00", "03/07/99", "2356Z", "072356Z"},
                      // Either side of where a count of nanoseconds since 1970 overflows, and the last
                      // whole day of four-digit years.
                      ClockCase{utc(2262, 4, 11, 23, 59, 59), "17:59:59", "04/11/62", "2359Z", "112356Z"},
                      ClockCase{utc(2262, 4, 12, 0, 0, 0), "18:00:00", "04/11/62", "0000Z", "112356Z"},
                      ClockCase{utc(9999, 12, 31, 23, 59, 58), "17:59:58", "12/31/99", "2359Z", "312356Z"}),
    [](const auto& info) {
      return testing_support::case_name(std::string("utc_") + info.param.z_time + "_local_" + info.param.local_date);
    });

TEST(ClockLineRow, WritesOnlyItsThreeGroupsAndKeepsColoursAndWindow) {
  testing_support::ScriptedDevice device;
  console::Console con(device);
  con.set_colour(3, 5);
  con.locate(1, 1);
  con.print_text(std::string(80, 'x'));
  con.set_text_window(1, 24);
  shared::show_clock_line(con, 1);
  // The row was filled with x first, so those left at columns 9, 18, 24 and 25 show that the gaps
  // are skipped, not blanked.
  EXPECT_TRUE(shows(con.video(), 1, 1, "08:05:09x03/07/99x1405Zxx", 3, 5));
  EXPECT_EQ(con.foreground(), 3);
  EXPECT_EQ(con.background(), 5);
  EXPECT_EQ(con.window_top(), 1);
  EXPECT_EQ(con.window_bottom(), 24);
  EXPECT_EQ(con.cursor_row(), 2);
  EXPECT_EQ(con.cursor_column(), 1);
}

TEST(ReportTimeGroup, IsStoredInTheSharedValues) {
  // Half past midnight on 1 March goes back to 23:56 on 28 February, so the stored value crosses a
  // month end.
  testing_support::ScriptedDevice device(utc(1999, 3, 1, 0, 30));
  console::Console con(device);
  shared::make_report_time_group(con);
  EXPECT_EQ(con.shared().report_time_group, "282356Z");
}

}  // namespace

/*
 * Checks the step in which a wind shift triggers a SPECI, once while it is pending and once after
 * it is withdrawn. The fixture's clock stands a day later than the last report, which lets the
 * tests tell which parts of the new report come from the clock and which from the old report. The
 * first test lets the input run out at the pending SPECI; the second supplies the Enter that lets
 * the step finish.
 */
#include "section3_fixture.h"

namespace {

using namespace section3_testing;
using section3_script::enter;

class WindShift : public Section3Screen {
 protected:
  // 18:20:00 on day 25, a day after the last report.
  WindShift() : Section3Screen(utc(1999, 3, 25, 18, 20, 0)) { after_tornadic_event(); }
};

TEST_F(WindShift, PendingSpeciCarriesTheLastReportsDayAndTheStepsGmtTime) {
  // No Enter is queued, so the step is caught while the SPECI is still displayed.
  device.wait(3);
  EXPECT_THROW(wind_shift_step(con, state), ScriptExhausted);
  EXPECT_TRUE(shows(vm(), 2, 25, " *** SPECIAL PENDING ***", 4 + 16, 0));
  EXPECT_TRUE(shows(vm(), 7, 55, "360/27", 14, 0));
  EXPECT_TRUE(shows(vm(), 10, 17, "RMK TORNADO B07 TORNADO E12 AO2 WSHFT 1820", 15, 0));
  // On the screen the wind group is the shifted wind; the day stays that of the last report.
  EXPECT_TRUE(shows(vm(), 13, 2, "SPECI KQZV 241820Z 36027KT 10SM BKN080 21/04 A3001 RMK TORNADO B07    ", 0, 15));
  EXPECT_TRUE(shows(vm(), 14, 2, "TORNADO E12 AO2 WSHFT 1820 RVRNO" + std::string(38, ' '), 0, 15));
  EXPECT_TRUE(shows(vm(), 23, 3, "a wind shift triggered the SPECI.", 11, 0));
}

TEST_F(WindShift, WithdrawnSpeciLeavesTheLastReportAtRest) {
  enter(device).wait(1);
  wind_shift_step(con, state);
  EXPECT_TRUE(shows(vm(), 2, 25, std::string(24, ' ')));
  EXPECT_TRUE(shows(vm(), 7, 55, "180/17", 15, 0));
  // The 12 blanks reach past the 11 characters of the wind shift remark, including the blank
  // before it, so no piece of it may remain.
  EXPECT_TRUE(shows(vm(), 10, 17, "RMK TORNADO B07 TORNADO E12 AO2" + std::string(12, ' '), 15, 0));
  EXPECT_TRUE(shows(vm(), 13, 2, state.report_line_1, 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 2, padded(state.report_line_2, 76), 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 2, std::string(57, ' '), 15, 0));
}

}  // namespace

/*
 * Checks two drawing helpers by reading video memory: the clock line that also hands back its GMT
 * digits, and the one-minute screen redrawn from the report state.
 */
#include "section3_fixture.h"

namespace {

using namespace section3_testing;

// 09:05 makes both hour and minute need a leading zero.
class ClockLineWithGmt : public Section3Screen {
 protected:
  ClockLineWithGmt() : Section3Screen(utc(1999, 3, 1, 9, 5, 30)) {}
};

TEST_F(ClockLineWithGmt, DrawsTheClockLineAndCapturesTheGmtDigitsItShows) {
  con.set_colour(14, 0);
  shared::show_clock_line(con, 2);
  const std::string plain = testing_support::row_text(vm(), 2);
  con.set_colour(15, 1);
  // Without clearing, the row left by the plain clock line would satisfy the comparison even if
  // the second call drew nothing.
  con.clear_screen();

  // A filler that is no valid time, so the check proves the digits were written.
  std::string hhmm = "xxxx";
  con.set_colour(14, 0);
  clock_line_with_gmt(con, 2, hhmm);
  EXPECT_EQ(hhmm, "0905");
  EXPECT_EQ(testing_support::row_text(vm(), 2), plain);
  EXPECT_TRUE(shows(vm(), 2, 19, "0905Z", 14, 0));
}

TEST_F(Section3Screen, RedrawnOneMinuteScreenShowsTheLastReportAndTheSignedOnLabels) {
  after_tornadic_event();
  redraw_one_minute_screen(con, state);
  EXPECT_TRUE(shows(vm(), 13, 2, "SPECI KQZV 241814Z 18017KT 10SM BKN080 21/04 A3001 RMK TORNADO B07    ", 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 2, "TORNADO E12 AO2 RVRNO", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 67, "GENOB", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 74, " CMD", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 68, "TWR", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 67, "EDIT", 15, 0));
}

}  // namespace

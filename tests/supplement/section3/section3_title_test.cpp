/*
 * Runs the section title under two text window settings and checks whether it scrolls away or
 * remains, since the window in force at the call decides the outcome.
 */
#include "section3_fixture.h"

namespace {

using namespace section3_testing;

class SectionTitle : public Section3Screen {};

// Uses the window as the fixture leaves it; every row must end up empty.
TEST_F(SectionTitle, SlidesOffTheScreenWhileTheWindowIsRowsOneTo24) {
  device.keys("x").wait(3);  // a key ends the pauses early but not the typing
  section3_title(con);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(testing_support::row_text(vm(), row), "") << row;
}

// Resetting the window first is the only difference in setup that matters; the 20 seconds let the
// pauses run out without a key.
TEST_F(SectionTitle, StaysWhenAnEarlierPromptLeftTheWindowAtRows1To25) {
  con.reset_text_window();
  device.wait(20);
  section3_title(con);
  EXPECT_TRUE(shows(vm(), 5, 20, std::string(40, ' '), 0, 6));
  EXPECT_TRUE(shows(vm(), 7, 35, "Section 3", 15, 6));
  EXPECT_TRUE(shows(vm(), 8, 36, "Presents", 15, 6));
  EXPECT_TRUE(shows(vm(), 10, 32, " V E S K  ", 14, 6));
  EXPECT_TRUE(shows(vm(), 10, 42, "and", 1, 6));
  EXPECT_TRUE(shows(vm(), 12, 28, "TORNADIC", 12 + 16, 6));
  EXPECT_TRUE(shows(vm(), 12, 36, " SPECI Reports", 15, 6));
  EXPECT_TRUE(shows(vm(), 16, 25, "         as well as", 10, 6));
  EXPECT_TRUE(shows(vm(), 18, 29, "Editing Observations ", 15, 6));
  EXPECT_TRUE(shows(vm(), 19, 59, " ", 0, 6));
}

}  // namespace

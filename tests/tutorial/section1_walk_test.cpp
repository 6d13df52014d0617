// Section 1 inside the real program: chosen from the main menu, it ends by
// handing the trainee over to section 2 in the other program.
#include <gtest/gtest.h>

#include "section1_fixture.h"
#include "support/walk/walk.h"

namespace {

using namespace section1_testing;

TEST(Section1Walk, MainMenuChoiceOneRunsTheSectionAndCHandsOverToSectionTwo) {
  testing_support::ScriptedDevice device;
  console::SharedValues start;
  start.section_number = 1;  // straight to the main menu
  device.wait(1).keys("1");
  for (const auto& k : moves_on) device.wait(plenty).key(k);
  device.wait(plenty).keys("c").wait(1);
  const auto result = testing_support::walk(device, "vesktut", start);
  ASSERT_GE(result.programs.size(), 2u);
  EXPECT_EQ(result.programs[0], "vesktut");
  EXPECT_EQ(result.programs[1], "vesksup");
}

TEST(Section1Walk, ASecondRunAfterTheMainMenuStartsAsTheFirstDid) {
  testing_support::ScriptedDevice device;
  console::SharedValues start;
  start.section_number = 1;
  device.wait(1).keys("1");
  for (const auto& k : moves_on) device.wait(plenty).key(k);
  device.wait(plenty).keys("m").wait(plenty).keys("1");
  // The sensor offer of the second run: its browser's help line on row 23, as the first time.
  for (int i = 0; i < at_offer; ++i) device.wait(plenty).key(moves_on[i]);
  device.wait(plenty).keys("s").wait(plenty);  // the plain S key gives "S"
  testing_support::walk(device, "vesktut", start);
  EXPECT_EQ(device.video().mode, console::ScreenMode::text);
  EXPECT_NE(testing_support::row_text(device.video(), 23), "") << testing_support::screen_dump(device.video());
  EXPECT_EQ(testing_support::row_text(device.video(), 24), "") << testing_support::screen_dump(device.video());
}

}  // namespace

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

}  // namespace

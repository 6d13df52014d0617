/*
 * Walks section 4 from its first prompt to the closing choice and checks what comes next: other
 * keys ignored, the closing screen, the end of the program, or the hand-over to the main menu.
 * Each test first queues its keys on a scripted device; walk() then starts the named program with
 * the shared values and plays them. When the script runs out while a program still waits,
 * result.ended is false and the screen can be read as it stood. The list of programs tells a
 * change of section inside VESKSUP from a hand-over to another program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "section4_script.h"
#include "supplement/section3/section3_script.h"
#include "support/screen.h"
#include "support/walk/walk.h"

namespace {

using testing_support::ScriptedDevice;
using testing_support::shows;
using testing_support::walk;

// Local time 08:05 on 03/07/99: 0700 lies in the last 12 hours.
constexpr const char* archive_time = "0700";

// Sets the section number alone. A test that needs initials adds them to the returned values, as
// the walk from section 3 does.
console::SharedValues section_start(int section) {
  console::SharedValues values;
  values.section_number = static_cast<std::int16_t>(section);
  return values;
}

// VESKTUT leaves Caps Lock and Num Lock on for VESKSUP.
void locks_on(ScriptedDevice& device) { device.video().keyboard_flags = 0xE0; }

// The closing choice's blue box over the section's one-minute screen.
void expect_closing_choice(const console::VideoMemory& vm) {
  // Box rows are compared as 15 on 1 and the rows behind as 15 on 0, so a choice that wiped the
  // one-minute screen would fail on rows 4 and 7.
  EXPECT_TRUE(shows(vm, 15, 2, " This concludes the final section of this VESK tutorial. ", 15, 1));
  EXPECT_TRUE(shows(vm, 20, 3, "          (M) if you wish to review any of the other    ", 15, 1));
  EXPECT_TRUE(shows(vm, 22, 3, "          (E) to end the program                        ", 15, 1));
  EXPECT_TRUE(shows(vm, 23, 2, std::string(57, ' '), 15, 1));
  EXPECT_TRUE(shows(vm, 4, 2, "*", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 17, "CLR    ", 15, 0));
  EXPECT_TRUE(shows(vm, 7, 55, "190/19G27", 15, 0));
}

TEST(Section4Walk, RunsToTheClosingChoiceAndIgnoresOtherKeysThere) {
  ScriptedDevice device;
  locks_on(device);
  section4_script::whole_section(device, archive_time);
  device.keys("EMx").keypad('1').wait(2);  // Shift+E and Shift+M reach the program as "e" and "m"
  const auto result = walk(device, "vesksup", section_start(4));
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  expect_closing_choice(device.video());
}

TEST(Section4Walk, EndsWithTheClosingScreenOfTwoCreditLines) {
  ScriptedDevice device;
  locks_on(device);
  section4_script::whole_section(device, archive_time);
  device.keys("e").wait(3);
  const auto result = walk(device, "vesksup", section_start(4));
  const auto& vm = device.video();
  EXPECT_FALSE(result.ended);  // the border turns until a key comes
  EXPECT_EQ(vm.mode, console::ScreenMode::graphics);
  EXPECT_TRUE(shows(vm, 4, 4, "This concludes the Introductory Computer-based Training Tutorial for the"));
  EXPECT_NE(testing_support::row_text(vm, 17), "");
  EXPECT_NE(testing_support::row_text(vm, 18), "");
  // An empty row 19 after text on rows 17 and 18 is what limits the credits to two lines.
  EXPECT_EQ(testing_support::row_text(vm, 19), "");
  EXPECT_TRUE(shows(vm, 21, 27, "Press Any Key to Continue"));
}

TEST(Section4Walk, EndsTheProgramAfterTheClosingScreen) {
  ScriptedDevice device;
  locks_on(device);
  section4_script::whole_section(device, archive_time);
  device.keys("e").wait(3).keys(" ").wait(10);
  const auto result = walk(device, "vesksup", section_start(4));
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  // 0xE0 less 0x80 is 0x60, the two lock bits: the program clears both locks as it ends and leaves
  // the top bit as it was.
  EXPECT_EQ(device.video().keyboard_flags, 0x80);
}

TEST(Section4Walk, MainMenuChoiceHandsBackWithSectionOne) {
  ScriptedDevice device;
  locks_on(device);
  section4_script::whole_section(device, archive_time);
  device.keys("m").wait(1);
  const auto result = walk(device, "vesksup", section_start(4));
  ASSERT_EQ(result.programs, (std::vector<std::string>{"vesksup", "vesktut"}));
  EXPECT_EQ(result.shared.section_number, 1);
  EXPECT_EQ(result.shared.trainee_initials, "YOU");  // the phone's user list had no initials to show
  EXPECT_TRUE(shows(device.video(), 3, 30, "The VESK tutorial main menu ", 4, 0));
}

TEST(Section4Walk, StartsFromMainMenuChoiceFour) {
  ScriptedDevice device;
  // No locks_on() here, because VESKTUT runs first and sets the locks itself.
  device.wait(0.5).keys("4").wait(3);
  section4_script::whole_section(device, archive_time);
  const auto result = walk(device, "vesktut", section_start(1));
  EXPECT_EQ(result.programs, (std::vector<std::string>{"vesktut", "vesksup"}));
  EXPECT_EQ(result.shared.section_number, 4);
  expect_closing_choice(device.video());
}

TEST(Section4Walk, FollowsSectionThreesContinue) {
  // 18:07 UTC is 12:07 local, six hours behind. The archive time 0100 is then 11 hours 7 minutes
  // old, just inside the 12 hours the script demands.
  ScriptedDevice device(testing_support::utc(1999, 3, 24, 18, 7, 0));
  locks_on(device);
  section3_script::whole_section(device);
  device.keys("c").wait(1);
  section4_script::whole_section(device, "0100");  // local 12:07
  auto start = section_start(3);
  start.trainee_initials = "ABC";
  const auto result = walk(device, "vesksup", start);
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  // Section 4 starts inside the same VESKSUP run, so the shared number is still the 3 that the
  // walk began with.
  EXPECT_EQ(result.shared.section_number, 3);
  EXPECT_EQ(result.shared.trainee_initials, "ABC");
  expect_closing_choice(device.video());
}

}  // namespace

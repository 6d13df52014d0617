// VESKTUT's start-up and the ways out that do not pass the closing screen: the
// display check, the version screen, the quick exit, and what a fresh start sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/screen.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

using testing_support::row_text;
using testing_support::ScriptedDevice;
using testing_support::shows;
using testing_support::walk;

TEST(StartUp, FreshStartSetsThePaletteTheLocksAndHidesTheCursor) {
  ScriptedDevice device;
  device.wait(0.3);
  walk(device);
  const auto& vm = device.video();
  EXPECT_TRUE(shows(vm, 1, 25, "*** HOURLY PENDING ***", 4 + 16, 0));
  const int palette[][2] = {{4, 44}, {5, 45}, {6, 38}, {8, 31}};
  for (const auto& [attribute, colour] : palette) EXPECT_EQ(vm.palette[attribute], colour) << attribute;
  EXPECT_EQ(vm.keyboard_flags, 0xE0);
  EXPECT_EQ(vm.cursor.visible, 0);
}

// Without EGA graphics the display check fails: the message is the first screen, and a key
// ends the program. The keyboard flags were never switched on.
TEST(StartUp, WithoutGraphicsShowsTheDisplayMessageAndEndsAfterAKey) {
  ScriptedDevice waiting;
  waiting.graphics = false;
  waiting.wait(3);
  const auto shown = walk(waiting);
  EXPECT_FALSE(shown.ended);
  const auto& vm = waiting.video();
  EXPECT_EQ(vm.mode, console::ScreenMode::text);
  EXPECT_TRUE(shows(vm, 8, 5, "Sorry, but this program doesn't seem to work with your computer.", 13, 0));
  EXPECT_TRUE(shows(vm, 10, 5, "This program requires EGA or better graphics capability.", 13, 0));
  EXPECT_TRUE(shows(vm, 13, 5, "Press any key to continue", 13, 0));
  for (int row : {1, 2, 9, 11, 12, 14, 23, 24}) EXPECT_EQ(row_text(vm, row), "") << row;
  EXPECT_EQ(vm.keyboard_flags, 0);

  ScriptedDevice keyed;
  keyed.graphics = false;
  keyed.wait(2).keys("x").wait(3);
  const auto ended = walk(keyed);
  EXPECT_TRUE(ended.ended);
  EXPECT_NE(ended.status, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(keyed.video(), row), "") << row;
  EXPECT_EQ(keyed.video().keyboard_flags, 0);
}

// "/?" anywhere in any argument: the version screen from row 1, and the end; the locks stay as they were.
TEST(StartUp, SlashQuestionMarkAnywhereShowsTheVersionScreen) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/?"}, {"-x", "run/?now"}}) {
    SCOPED_TRACE(args.back());
    ScriptedDevice device;
    device.wait(1);
    const auto result = walk(device, "vesktut", {}, args);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    const auto& vm = device.video();
    EXPECT_EQ(row_text(vm, 1), "VESKTUT v2.6 Revision 1");
    EXPECT_EQ(row_text(vm, 2), "Computer based tutorial for VESK");
    EXPECT_EQ(row_text(vm, 3), "");
    EXPECT_NE(row_text(vm, 4), "");
    EXPECT_NE(row_text(vm, 5), "");
    EXPECT_EQ(row_text(vm, 6), "");
    EXPECT_EQ(row_text(vm, 7), "Thank you for your support....");
    EXPECT_EQ(vm.keyboard_flags, 0);
  }
}

// F10 from anywhere: "Leaving Program..." for three seconds, a blank screen, the locks off.
TEST(StartUp, F10LeavesThroughTheQuickExit) {
  const std::string f10 = console::key::function(10);
  ScriptedDevice leaving;
  leaving.wait(0.3).key(f10).wait(2);
  EXPECT_FALSE(walk(leaving).ended);
  EXPECT_TRUE(shows(leaving.video(), 12, 30, "Leaving Program...", 15, 0));
  for (int row : {1, 11, 13, 23}) EXPECT_EQ(row_text(leaving.video(), row), "") << row;
  EXPECT_EQ(leaving.video().keyboard_flags, 0x80);

  ScriptedDevice left;
  left.wait(0.3).key(f10).wait(4);
  const auto result = walk(left);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(left.video(), row), "") << row;
  EXPECT_EQ(left.video().mode, console::ScreenMode::text);
  EXPECT_EQ(left.video().keyboard_flags, 0x80);
}

}  // namespace

// The storm's own checks can fail: a wait that spins on a key it never reads is
// caught, and so is a colour out of range in the video memory.
#include "storm_device.h"

#include <gtest/gtest.h>

#include "console/console.h"

namespace {

TEST(StormDevice, CatchesAWaitThatSpinsAndAScreenOutOfRange) {
  robustness::StormDevice device;
  device.keys("x").wait(5);
  console::Console con(device);
  // pause() returns at once while a key waits unread: looping on it never lets time pass.
  EXPECT_THROW(
      {
        for (;;) con.pause(1);
      },
      robustness::Spinning);

  EXPECT_EQ(robustness::insane_video(device.video(), true), "");
  device.video().cell(7, 9).bg = 16;
  EXPECT_EQ(robustness::insane_video(device.video(), false), "cell 7,9 colours 7/16 blink 0");
  device.video().cell(7, 9).bg = 0;
  device.video().pixels[349][639] = 99;
  EXPECT_EQ(robustness::insane_video(device.video(), false), "");
  EXPECT_EQ(robustness::insane_video(device.video(), true), "pixel 639,349");
}

}  // namespace

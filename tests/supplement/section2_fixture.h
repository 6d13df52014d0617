// Runs VESKSUP's section 2 on the scripted device up to a chosen point.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace section2_testing {

// The ENTER prompts of the tour, up to the SIGN request.
inline constexpr int enters_in_tour = 8;
// Long enough for either of the scrolls that end the title picture and the keypads lesson.
inline constexpr double scroll_time = 1.5;
// Enter presses from the accepted password to the closing choice.
inline constexpr int enters_to_closing_choice = 7;

class Section2 : public ::testing::Test {
 protected:
  // VESKTUT leaves Caps Lock and Num Lock on when it hands over.
  Section2() { device.video().keyboard_flags = 0xE0; }
  // A fresh machine, for the next case of a table.
  void restart() {
    device = testing_support::ScriptedDevice();
    device.video().keyboard_flags = 0xE0;
  }

  // VESKSUP started with section number 2, until the script runs out (or a program ends).
  testing_support::WalkResult run() {
    console::SharedValues start;
    start.section_number = 2;
    return testing_support::walk(device, "vesksup", start);
  }

  testing_support::ScriptedDevice& enters(int n) { return device.keys(std::string(static_cast<std::size_t>(n), '\r')); }
  // Through the introduction and the keypads lesson (five ENTER prompts) to the tour.
  testing_support::ScriptedDevice& to_tour() {
    return device.keys("\r").wait(scroll_time).keys("\r\r\r\r").wait(scroll_time);
  }
  testing_support::ScriptedDevice& to_sign_request() {
    to_tour();
    return enters(enters_in_tour);
  }
  // Through SIGN to the initials prompt.
  testing_support::ScriptedDevice& to_initials() { return to_sign_request().keypad('1'); }
  // Signed on with `initials` and TOLM; the keys are given as typed without Caps Lock.
  testing_support::ScriptedDevice& signed_on(const std::string& initials = "abc") {
    to_initials().keys(initials + "\r");
    return device.keys("tolm\r");
  }

  const console::VideoMemory& vm() { return device.video(); }

  testing_support::ScriptedDevice device;
};

}  // namespace section2_testing

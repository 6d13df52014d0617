// Runs section 1 on the scripted device up to one of the places where it waits
// for the trainee, with time enough at each for its pauses and animations.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.h"
#include "support/screen.h"
#include "support/scripted_device.h"
#include "tutorial/screens.h"
#include "tutorial/section1.h"

namespace section1_testing {

// The places where the section waits, in order.
enum Stop {
  at_what_vesk_does,  // the ENTER prompt under the name screen
  at_offer,           // the offer of the sensor specifications
  at_dcp,             // the ENTER prompt under the DCP drawing
  at_arrows,          // the marching arrows
  at_acu_tasks,       // the ENTER prompt under what the ACU does
  at_acu_contents,    // the final <ENTER> of the drawn lesson
  at_peripherals,
  at_oid,
  at_close,  // the choice between the main menu and section 2
};

// The key that moves on from each stop.
inline const std::string moves_on[] = {"\r", "x", "\r", "x", "\r", "\r", "\r", "\r"};

inline constexpr double plenty = 60;  // seconds: more than any stretch of pauses between two stops

class Section1 : public ::testing::Test {
 protected:
  Section1() {
    con.set_keyboard_flags(0xE0);  // Caps Lock and Num Lock on, as start-up leaves them
    con.shared().other_program_path = "/opt/vesk/vesksup";
  }

  // Scripts the keys that bring the section to `stop`, and the time to get there.
  void script_to(Stop stop) {
    for (int i = 0; i < stop; ++i) dev.wait(plenty).key(moves_on[i]);
    dev.wait(plenty);
  }

  // Runs the section until the script runs out (true) or it hands over (false, `chain` set).
  bool run() {
    try {
      tutorial::run_section1(con);
    } catch (const testing_support::ScriptExhausted&) {
      return true;
    } catch (const testing_support::ChainRequest& request) {
      chain = request;
    }
    return false;
  }

  const console::VideoMemory& vm() { return dev.video(); }

  testing_support::ScriptedDevice dev;
  console::Console con{dev};
  std::optional<testing_support::ChainRequest> chain;
};

}  // namespace section1_testing

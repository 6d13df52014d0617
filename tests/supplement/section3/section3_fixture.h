// A console on the scripted device as section 3 finds it: Caps Lock and Num Lock
// on, the start palette, and the hourly report of 24 March 1999, 18:07:00 GMT.
#pragma once

#include <gtest/gtest.h>

#include "console/console.h"
#include "section3_script.h"
#include "shared/clock_line.h"
#include "shared/exits.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/report_composition.h"
#include "supplement/section3/section3_screens.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace section3_testing {

using namespace supplement::section3;
using testing_support::ScriptedDevice;
using testing_support::ScriptExhausted;
using testing_support::shows;
using testing_support::utc;

class Section3Screen : public testing::Test {
 protected:
  explicit Section3Screen(console::TimePoint start = utc(1999, 3, 24, 18, 7, 0)) : device(start), con(device) {
    con.set_keyboard_flags(0xE0);
    shared::set_start_palette(con);
    shared::make_report_time_group(con);
    state = hourly_report(con.shared().report_time_group);
  }

  const console::VideoMemory& vm() { return device.video(); }
  int clicks() const { return static_cast<int>(device.tones.size()); }

  // The report state and shared remarks that the tornadic lesson leaves for `event`
  // begun at minute 07 and ended at 12, transmitted at 18:07 and 18:14 on day 24.
  void after_tornadic_event(char event = '7') {
    auto e = *tornadic_event_for_key(event);
    begin_tornadic_event(state, e, "07");
    compose_beginning_speci(state, e, "24", "1807");
    end_tornadic_event(state, con.shared(), e, "07", "12");
    compose_ending_speci(state, con.shared(), "24", "1814");
  }

  ScriptedDevice device;
  console::Console con;
  ReportState state;
};

}  // namespace section3_testing

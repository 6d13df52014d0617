// Runs one lesson of section 4 on the scripted device, with Caps Lock and Num Lock
// on as VESKTUT leaves them, until it returns or the script runs out inside it.
#pragma once

#include <chrono>
#include <functional>

#include "console/console.h"
#include "shared/prompts.h"
#include "support/scripted_device.h"

namespace section4_testing {

struct LessonRun {
  explicit LessonRun(console::TimePoint start = testing_support::default_start(), console::SharedValues shared = {})
      : device(start), con(device, std::move(shared)) {
    shared::keyboard_flags_on(con);
  }

  // True when the lesson returned, false when the script ran out while it waited.
  bool run(const std::function<void(console::Console&)>& lesson) {
    try {
      lesson(con);
      return true;
    } catch (const testing_support::ScriptExhausted&) {
      return false;
    }
  }

  const console::VideoMemory& vm() { return con.video(); }

  // Error clicks sounded so far: silent requests of three ticks.
  int clicks() const {
    int n = 0;
    for (const auto& tone : device.tones)
      n += tone.frequency == 0 && tone.duration == std::chrono::milliseconds(165) ? 1 : 0;
    return n;
  }

  testing_support::ScriptedDevice device;
  console::Console con;
};

}  // namespace section4_testing

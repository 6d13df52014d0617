// How long the waits last: every wait is timed by the monotonic clock, whatever the
// wall clock does, and read_key waits a frame in a loop that animates but a whole
// second in a loop that shows nothing new but the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "console/console.h"
#include "support/scripted_device.h"

namespace {

using std::chrono::duration;
using testing_support::ScriptedDevice;
using testing_support::ScriptExhausted;

double seconds_between(console::Instant from, console::Instant to) { return duration<double>(to - from).count(); }

// The wall clock set back an hour, forward a day, and back and forth within a second.
struct ClockStep {
  const char* name;
  std::vector<double> steps;
};
const ClockStep clock_steps[] = {
    {"back_an_hour", {-3600}},
    {"forward_a_day", {86400}},
    {"back_and_forth", {-7200, 7200.5, -0.7}},
};

struct Wait {
  const char* name;
  std::function<void(console::Console&)> run;
  double lasts;  // seconds of the monotonic clock
};

TEST(ConsoleWaits, EndOnTimeWhenTheWallClockJumps) {
  const Wait waits[] = {
      {"pause", [](console::Console& con) { con.pause(3); }, 3},
      {"delay", [](console::Console& con) { con.delay_ms(2500); }, 2.5},
      {"tone pacing", [](console::Console& con) { con.beep_tone(400, 2 * 18.2), con.beep_tone(400, 1); }, 2},
      {"read_key", [](console::Console& con) { EXPECT_EQ(con.read_key(), ""); }, 0.04},
  };
  for (const ClockStep& step : clock_steps) {
    for (const Wait& wait : waits) {
      SCOPED_TRACE(std::string(step.name) + ", " + wait.name);
      ScriptedDevice device;
      console::Console con(device);
      for (const double by : step.steps) device.wait(0.01).set_clock_by(by);
      device.wait(60);
      const console::Instant start = device.monotonic_now();
      const console::TimePoint wall_start = device.now();
      ASSERT_NO_THROW(wait.run(con));
      EXPECT_NEAR(seconds_between(start, device.monotonic_now()), wait.lasts, 0.001);
      // What the screens show follows the wall clock, steps included.
      double stepped = 0;
      for (const double by : step.steps) stepped += by;
      EXPECT_NEAR(duration<double>(device.now() - wall_start).count(), wait.lasts + stepped, 0.001);
    }
  }
}

TEST(ConsoleWaits, AWaitForAKeyEndsWithTheKeyWhenTheClockWentBack) {
  ScriptedDevice device;
  console::Console con(device);
  device.wait(0.5).set_clock_by(-3600).wait(1).keys("k");
  const console::Instant start = device.monotonic_now();
  EXPECT_EQ(con.wait_key(), "k");
  EXPECT_NEAR(seconds_between(start, device.monotonic_now()), 1.5, 0.001);
}

// Runs `pass` in a read_key loop until the script runs out; when read_key returned,
// in seconds since the loop began.
std::vector<double> polling_loop(ScriptedDevice& device, console::Console& con, const std::function<void(int)>& pass) {
  const console::Instant start = device.monotonic_now();
  std::vector<double> returns;
  try {
    for (int i = 0;; ++i) {
      pass(i);
      con.read_key();
      returns.push_back(seconds_between(start, device.monotonic_now()));
    }
  } catch (const ScriptExhausted&) {
  }
  return returns;
}

// 14:05:09.250 UTC, so the clock's seconds do not turn where the loop begins.
console::TimePoint within_a_second() { return testing_support::default_start() + std::chrono::milliseconds(250); }

TEST(ConsoleWaits, ALoopThatOnlyRedrawsTheClockRunsOnceASecondAndShowsEverySecond) {
  ScriptedDevice device(within_a_second());
  console::Console con(device);
  device.wait(10);
  std::vector<std::string> shown;
  const auto returns = polling_loop(device, con, [&](int) {
    con.locate(1, 1);
    con.print_text(con.clock_time());
    if (shown.empty() || shown.back() != con.clock_time()) shown.push_back(con.clock_time());
  });
  // Half a second of frames, then one pass as each second turns, 0.75 s after the start and on.
  const auto first_second = std::find_if(returns.begin(), returns.end(), [](double at) { return at > 0.7; });
  EXPECT_LE(first_second - returns.begin(), 14);
  ASSERT_EQ(returns.end() - first_second, 10) << ::testing::PrintToString(returns);
  for (auto at = first_second; at != returns.end(); ++at) EXPECT_NEAR(*at, 0.75 + (at - first_second), 0.001);
  EXPECT_EQ(shown, (std::vector<std::string>{"14:05:09", "14:05:10", "14:05:11", "14:05:12", "14:05:13", "14:05:14",
                                             "14:05:15", "14:05:16", "14:05:17", "14:05:18", "14:05:19"}));
}

TEST(ConsoleWaits, LoopsThatChangeTheScreenWaitOrSoundKeepTheFramePace) {
  const struct {
    const char* name;
    std::function<void(console::Console&, int)> pass;
  } loops[] = {
      // An animation that shows a new frame on every pass.
      {"animates", [](console::Console& con, int i) { con.locate(5, 1), con.print_text(std::to_string(i % 7)); }},
      // A new frame on every third pass only, counted by the passes.
      {"counts passes",
       [](console::Console& con, int i) {
         if (i % 3 == 0) con.locate(5, 1), con.print_text(std::to_string(i % 7));
       }},
      {"delays", [](console::Console& con, int) { con.delay_ms(10); }},
      {"sounds", [](console::Console& con, int) { con.beep_tone(console::silent_frequency, 0); }},
      {"reads the monotonic clock", [](console::Console& con, int) { con.monotonic_now(); }},
  };
  for (const auto& loop : loops) {
    SCOPED_TRACE(loop.name);
    ScriptedDevice device(within_a_second());
    console::Console con(device);
    device.wait(2);
    const auto returns = polling_loop(device, con, [&](int i) { loop.pass(con, i); });
    EXPECT_GE(returns.size(), 2 * 1000 / 50U) << "passes in two seconds";
  }
}

TEST(ConsoleWaits, InputEndsTheSecondLongWaitAtOnce) {
  const struct {
    const char* name;
    std::function<void(ScriptedDevice&)> input;
  } inputs[] = {
      {"a key", [](ScriptedDevice& device) { device.keys("x"); }},
      {"the mouse", [](ScriptedDevice& device) { device.mouse(8, 8, 1); }},
      {"a trap", [](ScriptedDevice& device) { device.key(console::key::function(11)); }},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.name);
    ScriptedDevice device(within_a_second());
    console::Console con(device);
    con.on_function_key(console::trap_f11, [] {});
    con.enable_function_key(console::trap_f11);
    device.wait(2.3);
    input.input(device);
    device.wait(5);
    const auto returns = polling_loop(device, con, [](int) {});
    // read_key came back as the input arrived, not at the next whole second (2.75 s).
    EXPECT_TRUE(std::any_of(returns.begin(), returns.end(), [](double at) { return std::abs(at - 2.3) < 0.001; }))
        << ::testing::PrintToString(returns);
  }
}

}  // namespace

// Keys, the keyboard flags, function-key traps, waits, tones, clock and random numbers.
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/scripted_device.h"

namespace {

using console::key::function;
using testing_support::ScriptedDevice;
using testing_support::ScriptExhausted;

// Scripts keys, mouse events and silence on a device with its own clock, then checks what the
// console makes of them. Events are queued first and are taken when the console reads or waits, so
// time passes only as the script allows. Armed function keys go to their handlers inside those
// same calls, and other keys come back as strings. A script that runs out during a wait ends it
// with an exception.
struct ConsoleInput : ::testing::Test {
  ScriptedDevice device;
  console::Console con{device};

  std::string next_key() {
    // An empty string means only that a frame passed, so the loop asks again. It ends with a key,
    // or with an exception from a trap or from the end of the script.
    for (;;)
      if (auto k = con.read_key(); !k.empty()) return k;
  }
};

TEST_F(ConsoleInput, CapsAndNumLockAreAppliedInSoftware) {
  struct Case {
    std::uint8_t flags;
    char typed;
    bool keypad;
    std::string expected;
  };
  // Bit 0x40 swaps the case of letters and leaves digits alone; bit 0x20 makes the keypad type
  // digits instead of cursor keys. 0xE0 contains both, so keypad 3 gives "3".
  const Case cases[] = {
      {0x00, 'a', false, "a"},
      {0x00, 'A', false, "A"},
      {0x40, 'a', false, "A"},
      {0x40, 'A', false, "a"},
      {0x40, '1', false, "1"},
      {0x20, '7', true, "7"},
      {0x00, '7', true, console::key::extended(console::scan::home)},
      {0x00, '8', true, console::key::extended(console::scan::up)},
      {0xE0, '3', true, "3"},
  };
  for (const auto& c : cases) {
    // Each case gets its own device and console, so flags and unread keys cannot carry over.
    ScriptedDevice dev;
    console::Console local(dev);
    local.set_keyboard_flags(c.flags);
    if (c.keypad)
      dev.keypad(c.typed);
    else
      dev.keys(std::string(1, c.typed));
    std::string got;
    while (got.empty()) got = local.read_key();
    EXPECT_EQ(got, c.expected) << "flags " << int(c.flags) << " key " << c.typed;
  }
}

// A host sends the keypad's digits and point only; anything else in a keypad event is no key at all.
TEST_F(ConsoleInput, KeypadEventsOfNoKeypadKeyAreDropped) {
  for (const std::uint8_t flags : {0x00, 0x20}) {
    for (const char code : {'\0', 'A', '\x1b', '/'}) {
      ScriptedDevice dev;
      console::Console local(dev);
      local.set_keyboard_flags(flags);
      dev.keypad(code);
      dev.keys("x");
      std::string got;
      while (got.empty()) got = local.read_key();
      EXPECT_EQ(got, "x") << "flags " << int(flags) << " code " << int(code);
    }
  }
}

TEST_F(ConsoleInput, ReadKeyReturnsEmptyAfterAFrameWithoutSpinning) {
  device.wait(1);
  const auto start = device.now();
  EXPECT_EQ(con.read_key(), "");
  // Time must have moved, or a polling loop would spin, but by less than a tenth of a second.
  EXPECT_GT(device.now(), start);
  EXPECT_LT(device.now() - start, std::chrono::milliseconds(100));
}

TEST_F(ConsoleInput, PauseEndsOnAKeyAndLeavesItUnread) {
  device.wait(0.5).keys("x");
  const auto start = device.now();
  con.pause(3);
  EXPECT_LT(device.now() - start, std::chrono::seconds(1));
  EXPECT_EQ(con.read_key(), "x");
}

TEST_F(ConsoleInput, PauseRunsItsTimeWithoutAKey) {
  device.wait(10);
  const auto start = device.now();
  con.pause(2);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(device.now() - start).count(), 2);
}

TEST_F(ConsoleInput, ScriptRunningOutInAWaitStopsTheProgram) { EXPECT_THROW(con.wait_key(), ScriptExhausted); }

TEST_F(ConsoleInput, ArmedTrapFiresInsidePauseAndNeverReachesReadKey) {
  int fired = 0;
  con.on_function_key(10, [&] { ++fired; });
  con.enable_function_key(10);
  device.key(function(10)).keys("k");
  // The trap key does not count as the key that ends the pause; if it did, it would be the next
  // key read instead of k.
  con.pause(5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(next_key(), "k");
}

TEST_F(ConsoleInput, TrapThatLeavesUnwindsOutOfReadKey) {
  // The handler's exception passes through read_key to its caller, which is how a trap abandons
  // the code that was waiting.
  con.on_function_key(2, [] { throw console::LeaveTo{[] {}}; });
  con.enable_function_key(2);
  device.key(function(2));
  EXPECT_THROW(next_key(), console::LeaveTo);
}

TEST_F(ConsoleInput, DisabledTrapKeyArrivesAsAnExtendedKey) {
  int fired = 0;
  con.on_function_key(2, [&] { ++fired; });
  con.enable_function_key(2);
  con.disable_function_key(2);
  device.key(function(2));
  // Scan codes of function keys run on from F1, so f1 + 1 is F2. The handler is still registered
  // but must not run.
  EXPECT_EQ(next_key(), console::key::extended(console::scan::f1 + 1));
  EXPECT_EQ(fired, 0);
}

TEST_F(ConsoleInput, F11IsTrap30AndIsHeldOffWhileItsHandlerRuns) {
  int entered = 0, nested = 0, running = 0;
  con.on_function_key(console::trap_f11, [&] {
    ++entered;
    // running is above zero only while a handler is active, so nested counts entries made inside
    // another. The second F11 has to be kept, not dropped: entered reaches 2.
    if (running++) ++nested;
    con.pause(1);  // the second F11 arrives while this runs
    --running;
  });
  con.enable_function_key(console::trap_f11);
  // The five seconds leave room for both one-second handler runs before z arrives.
  device.key(function(11)).key(function(11)).wait(5).keys("z");
  EXPECT_EQ(next_key(), "z");
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(nested, 0);
}

TEST_F(ConsoleInput, WindowCloseActsAsF10) {
  int fired = 0;
  con.on_function_key(10, [&] { ++fired; });
  con.enable_function_key(10);
  device.close_window().keys("q");
  EXPECT_EQ(next_key(), "q");
  EXPECT_EQ(fired, 1);
}

TEST_F(ConsoleInput, ReadLineEchoesEditsAndEnds) {
  con.locate(5, 10);
  device.keys("ab").key(console::key::backspace).keys("c\r");
  EXPECT_EQ(con.read_line(true), "ac");
  EXPECT_EQ(con.video().cell(5, 10).code, 'a');
  EXPECT_EQ(con.video().cell(5, 11).code, 'c');
  // With true the cursor stays on the row after Enter; with false, below, it moves to the next
  // one.
  EXPECT_EQ(con.cursor_row(), 5);
  device.keys("\r");
  EXPECT_EQ(con.read_line(false), "");
  EXPECT_EQ(con.cursor_row(), 6);
}

TEST_F(ConsoleInput, ReadLineStaysOnItsRow) {
  con.locate(24, 78);
  device.keys("abcdef\r");
  // Columns 78 to 80 hold three characters; the rest are dropped and do not wrap to row 25.
  EXPECT_EQ(con.read_line(true), "abc");
  EXPECT_EQ(con.video().cell(24, 80).code, 'c');
  EXPECT_EQ(con.video().cell(25, 1).code, ' ');
  con.locate(10, 1);
  device.keys("abcdef\r");
  EXPECT_EQ(con.read_line(true, 4), "abcd");
  EXPECT_EQ(con.video().cell(10, 5).code, ' ');
}

TEST_F(ConsoleInput, BeepToneWaitsForTheToneStillSounding) {
  device.wait(10);
  const auto start = device.now();
  con.beep_tone(800, 14);  // starts at once
  con.beep_tone(800, 14);  // waits for the first
  // Fatal on failure, because the lines below index both tones.
  ASSERT_EQ(device.tones.size(), 2U);
  EXPECT_EQ(device.tones[0].at, start);
  EXPECT_EQ(device.tones[0].frequency, 800);
  // Durations are in ticks of 1/18.2 second, so 14 ticks delay the second tone by about 0.77 s.
  EXPECT_NEAR(std::chrono::duration<double>(device.tones[1].at - start).count(), 14 / 18.2, 0.01);
  con.beep_tone(console::silent_frequency, 3);
  EXPECT_EQ(device.tones.back().frequency, 0);
}

TEST_F(ConsoleInput, ClockReadsUtc) {
  ScriptedDevice dev(testing_support::utc(1999, 3, 7, 14, 5, 9));
  console::Console local(dev);
  EXPECT_EQ(local.clock_time(), "14:05:09");
  EXPECT_EQ(local.clock_date(), "03-07-1999");
}

TEST_F(ConsoleInput, RandomFractionsAreTheSameEveryRun) {
  ScriptedDevice other_device;
  console::Console other(other_device);
  for (int i = 0; i < 100; ++i) {
    const double r = con.random_fraction();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
    // Exact equality is meant: two new consoles must produce the same sequence, not merely similar
    // values.
    EXPECT_EQ(r, other.random_fraction());
  }
}

TEST_F(ConsoleInput, MouseEventsUpdateTheState) {
  ASSERT_TRUE(con.mouse_reset());
  device.mouse(96, 40, 1).keys("x");
  // Reading x proves that the mouse event queued before it has been taken.
  EXPECT_EQ(next_key(), "x");
  const auto state = con.mouse_state();
  EXPECT_EQ(state.x, 96);
  EXPECT_EQ(state.y, 40);
  EXPECT_EQ(state.buttons, 1);
}

TEST_F(ConsoleInput, AQuickClickBetweenTwoReadsIsReportedOnce) {
  device.mouse(96, 40, 0).mouse(96, 40, 1).mouse(100, 48, 0).keys("x");
  EXPECT_EQ(next_key(), "x");
  // Press and release were both taken before x. The first query still reports the press at its own
  // position, the second the state after the release.
  const auto click = con.mouse_state();
  EXPECT_EQ(click.buttons, 1);
  EXPECT_EQ(click.x, 96);
  const auto after = con.mouse_state();
  EXPECT_EQ(after.buttons, 0);
  EXPECT_EQ(after.x, 100);
}

// The main menu shows the pointer when it begins to read the mouse; a press made on an
// earlier screen must not choose there.
TEST_F(ConsoleInput, APressCountsOnlyOnceThePointerIsShown) {
  device.mouse(96, 40, 1).mouse(96, 40, 0).keys("a");                     // a quick click before the pointer is shown
  device.mouse(96, 40, 1).keys("b");                                      // a press held while the pointer is shown
  device.mouse(96, 40, 0).mouse(96, 40, 1).keys("c");                     // let go and pressed again
  device.mouse(96, 40, 0).mouse(104, 48, 1).mouse(104, 48, 0).keys("d");  // a quick click

  EXPECT_EQ(next_key(), "a");
  con.mouse_show();
  EXPECT_EQ(con.mouse_state().buttons, 0) << "the click before the pointer is dropped";
  con.mouse_hide();

  EXPECT_EQ(next_key(), "b");
  con.mouse_show();
  EXPECT_EQ(con.mouse_state().buttons, 0) << "a button held from before reads as released";
  EXPECT_EQ(next_key(), "c");
  EXPECT_EQ(con.mouse_state().buttons, 1) << "pressed anew, it counts";

  EXPECT_EQ(next_key(), "d");
  const auto click = con.mouse_state();
  EXPECT_EQ(click.buttons, 1) << "a quick click while the pointer is shown still counts";
  EXPECT_EQ(click.x, 104);
}

}  // namespace

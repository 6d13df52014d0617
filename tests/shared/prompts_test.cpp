/*
 * Exercises the Enter prompts, the keyboard flag switches and the clearing of the work area
 * through a console on a scripted device. The prompt kinds that wait share one table and run
 * through two parameterised tests, one stopping in the middle of the wait and one going past it.
 * Kinds 4 and 5 are tested as a pair, since the first shows the prompt without waiting and the
 * second restores what it covered. Numbers outside the handled kinds must leave screen, colours
 * and window untouched.
 */
#include "shared/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "shared/one_minute_screen.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace {

using testing_support::row_text;
using testing_support::ScriptExhausted;
using testing_support::shows;

struct PromptCase {
  int kind;
  bool full_window_before;  // kind 6 is only used after a prompt has left the window at rows 1-25
  int row, col;
  int clock_bg;       // background of the clock line while waiting; -1: no clock
  const char* after;  // what stands where the prompt was, once Enter came
  int after_fg;
  int window_bottom, fg, bg;  // left behind
};

// Kinds 0 and 7 use row 23 and blank it afterwards, the others cover the bottom border on row 24
// and put it back; of these, kind 8 alone leaves its <ENTER> standing.
constexpr PromptCase prompt_cases[] = {
    {0, false, 23, 1, -1, "       ", 15, 24, 15, 0}, {1, false, 24, 1, 0, "└──────", 1, 25, 1, 0},
    {3, false, 24, 1, 15, "└──────", 1, 25, 1, 0},   {6, true, 24, 51, 0, "───────", 1, 25, 14, 0},
    {7, false, 23, 1, -1, "       ", 15, 24, 15, 0}, {8, false, 24, 1, -1, "<ENTER>", 15, 25, 15, 0},
};

class EnterPrompt : public ::testing::TestWithParam<PromptCase> {
 protected:
  testing_support::ScriptedDevice device;
  console::Console con{device};
  std::string bottom_border;

  void SetUp() override {
    shared::draw_one_minute_screen(con);
    bottom_border = row_text(con.video(), 24);
    if (GetParam().full_window_before) con.reset_text_window();
  }
};

TEST_P(EnterPrompt, ShowsThePromptAndSwallowsEveryKeyButEnter) {
  const PromptCase& c = GetParam();
  // None of these four keys may end the prompt, so the script runs dry inside the wait; the
  // exception proves that and leaves the screen as it looks while waiting.
  device.keys("x").keys(" ").keypad('5').key(console::key::escape);
  EXPECT_THROW(shared::enter_prompt(con, c.kind), ScriptExhausted);
  EXPECT_TRUE(shows(con.video(), c.row, c.col, "<ENTER>", 15, 0));
  if (c.clock_bg >= 0) {
    EXPECT_TRUE(shows(con.video(), 2, 1, "08:05:09", 14, c.clock_bg));
  }
}

TEST_P(EnterPrompt, EndsOnEnterAndLeavesItsPlaceWindowAndColours) {
  const PromptCase& c = GetParam();
  // Two seconds pass before the keys, which moves a running clock from 08:05:09 to 08:05:11; the x
  // must be swallowed on the way to Enter.
  device.wait(2).keys("x").key(console::key::enter);
  shared::enter_prompt(con, c.kind);
  EXPECT_TRUE(device.script_done());
  EXPECT_TRUE(shows(con.video(), c.row, c.col, c.after, c.after_fg, 0));
  EXPECT_EQ(con.window_top(), 1);
  EXPECT_EQ(con.window_bottom(), c.window_bottom);
  EXPECT_EQ(con.foreground(), c.fg);
  EXPECT_EQ(con.background(), c.bg);
  // The clock ran on while the prompt waited (two seconds passed), or stayed where the frame put it.
  EXPECT_TRUE(
      shows(con.video(), 2, 1, c.clock_bg >= 0 ? "08:05:11" : "08:05:09", 14, c.clock_bg >= 0 ? c.clock_bg : 0));
  // Nothing scrolled: the box's top border is still on row 3.
  EXPECT_TRUE(shows(con.video(), 3, 1, "┌──────", 1, 0));
  if (c.row == 24 && c.kind != 8) {
    EXPECT_EQ(row_text(con.video(), 24), bottom_border);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnterPrompt, ::testing::ValuesIn(prompt_cases),
                         [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

class EnterPromptPair : public ::testing::Test {
 protected:
  testing_support::ScriptedDevice device;
  console::Console con{device};
  void SetUp() override { shared::draw_one_minute_screen(con); }
};

TEST_F(EnterPromptPair, Kind4ShowsThePromptAndReturnsWithoutReadingAKey) {
  device.keys("x");
  shared::enter_prompt(con, 4);
  EXPECT_TRUE(shows(con.video(), 24, 1, "<ENTER>", 15, 0));
  EXPECT_EQ(con.window_bottom(), 25);
  EXPECT_EQ(con.foreground(), 14);
  EXPECT_EQ(con.read_key(), "x");  // still there for the caller
}

TEST_F(EnterPromptPair, Kind5PutsBackTheBorderThatKind4Covered) {
  const std::string bottom_border = row_text(con.video(), 24);
  shared::enter_prompt(con, 4);
  shared::enter_prompt(con, 5);
  EXPECT_EQ(row_text(con.video(), 24), bottom_border);
  EXPECT_TRUE(shows(con.video(), 24, 1, "└──────", 1, 0));
  EXPECT_EQ(con.window_bottom(), 25);
  EXPECT_EQ(con.foreground(), 1);
  EXPECT_EQ(con.background(), 0);
}

TEST_F(EnterPromptPair, OtherKindsDoNothing) {
  // Colours that the frame does not leave behind, so that a prompt which resets them would be
  // noticed; the change counter does the same for writes to the screen.
  con.set_colour(3, 2);
  for (int kind : {2, 9, -1}) {
    const auto changes = con.video().changes.load();
    shared::enter_prompt(con, kind);
    EXPECT_EQ(con.video().changes.load(), changes) << "kind " << kind;
    EXPECT_EQ(con.foreground(), 3);
    EXPECT_EQ(con.background(), 2);
    EXPECT_EQ(con.window_bottom(), 24);
  }
}

TEST(KeyboardFlags, OnSetsInsertCapsAndNumLockOffKeepsInsert) {
  testing_support::ScriptedDevice device;
  console::Console con(device);
  shared::keyboard_flags_on(con);
  // 0xE0 is 0x80 for Insert, 0x40 for Caps Lock and 0x20 for Num Lock; switching off drops the
  // last two and leaves 0x80.
  EXPECT_EQ(con.keyboard_flags(), 0xE0);
  device.keys("m");
  EXPECT_EQ(con.read_key(), "M");
  shared::keyboard_flags_off(con);
  EXPECT_EQ(con.keyboard_flags(), 0x80);
}

TEST(WorkArea, ClearWorkAreaBlanksColumns2To58OfRows18To23) {
  testing_support::ScriptedDevice device;
  console::Console con(device);
  shared::draw_one_minute_screen(con);
  con.set_colour(12, 0);
  for (int row = 18; row <= 23; ++row) {
    con.locate(row, 2);
    con.print_text(std::string(57, '#'));
  }
  shared::clear_work_area(con);
  for (int row = 18; row <= 23; ++row) {
    EXPECT_TRUE(shows(con.video(), row, 2, std::string(57, ' '), 15, 0)) << "row " << row;
    EXPECT_TRUE(shows(con.video(), row, 1, "│", 1, 0));
  }
  EXPECT_TRUE(shows(con.video(), 18, 59, "┌──────┬", 1, 0));
  // This stretch mixes border cells in 1 with a label in 15, so no single foreground would fit and
  // -1 stands for any.
  EXPECT_TRUE(shows(con.video(), 23, 59, "│SIGN  │", -1, 0));
  EXPECT_EQ(con.foreground(), 15);
  EXPECT_EQ(con.background(), 0);
}

}  // namespace

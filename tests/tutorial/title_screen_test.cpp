// The title screen through the whole program: its picture, the audible alarm and
// F11, and the keys that go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shared/screen_text.h"
#include "support/screen.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

using shared::repeated;
using testing_support::row_text;
using testing_support::ScriptedDevice;
using testing_support::shows;
using testing_support::walk;

// Runs the whole program over a scripted device and then checks the picture in video memory and
// the tones the device recorded. The script has to be complete before walk() is called, since
// walk() plays it through; the waits in it space the keys out against the title loop, whose passes
// last 14 ticks. The small structs are rows of expected values: pieces of the picture, the F11
// messages, and the keys that may or may not leave the title.
struct Piece {
  int row, col;
  std::string text;
  int fg, bg;
};

const std::string f11 = console::key::function(11);

TEST(TitleScreen, DrawsTheTerminalWithTheHourlyPending) {
  ScriptedDevice device;  // 1999-03-07 14:05:09 GMT
  device.wait(0.3);
  walk(device);
  const auto& vm = device.video();
  // The clock shows local time, six hours behind the device's GMT, while the Z time stays GMT:
  // 08:05:09 beside 1405Z. The box lines must add up to 80 columns: 1 + 59 + 1 + 18 + 1 in row 2,
  // and 22 cells from column 59 in the keypad rows.
  const Piece pieces[] = {
      {1, 1, "08:05:09", 14, 0},
      {1, 10, "03/07/99", 14, 0},
      {1, 19, "1405Z", 14, 0},
      {1, 25, "*** HOURLY PENDING ***", 4 + 16, 0},
      {1, 53, " HALDRIM MID-CONTINENT ARPT ", 6, 0},
      {2, 1, "╔" + repeated("═", 59) + "╦" + repeated("═", 18) + "╗", 1, 0},
      {6, 61, "╚" + repeated("═", 18) + "╣", 1, 0},
      {16, 68, "v 2.6 (r1)", 14, 0},
      {17, 59, "╔══════╦══════╦══════╣", 1, 0},
      {18, 20, "V", 12, 0},
      {18, 21, "ersatile ", 15, 0},
      {18, 30, "E", 12, 0},
      {18, 31, "nvironmental ", 15, 0},
      {18, 44, "S", 12, 0},
      {18, 45, "ensor ", 15, 0},
      {18, 51, "K", 12, 0},
      {18, 52, "it", 15, 0},
      {18, 60, "PRINT ", 15, 0},
      {18, 67, "GENOB ", 15, 0},
      {18, 75, "CMD  ", 15, 0},
      {19, 59, "╠══════╬══════╬══════╣", 1, 0},
      {20, 60, "REVUE ", 15, 0},
      {20, 68, "TWR", 15, 0},
      {21, 21, "Computer-Based Training Tutorial", 10, 0},
      {21, 59, "╠══════╬══════╬══════╣", 1, 0},
      {22, 60, " SIGN ", 15, 0},
      {22, 68, "EDIT ", 15, 0},
      {22, 75, "AUX  ", 15, 0},
      {23, 1, "╚", 1, 0},
      {23, 2, "Press the <SPACE BAR> to begin or <F2> for the main menu:", 4, 0},
      {23, 59, "╩══════╩══════╩══════╝", 1, 0},
  };
  for (const Piece& p : pieces) EXPECT_TRUE(shows(vm, p.row, p.col, p.text, p.fg, p.bg));
  for (int row = 3; row <= 5; ++row) {
    EXPECT_TRUE(shows(vm, row, 61, "║", 1, 0));
    EXPECT_TRUE(shows(vm, row, 80, "║", 1, 0));
    EXPECT_EQ(testing_support::text_at(vm, row, 62, 18).size(), 18U);
    // The wording of the credit lines is left open; each only has to hold something other than
    // blanks.
    EXPECT_NE(testing_support::text_at(vm, row, 62, 18), std::string(18, ' ')) << "credit line " << row;
    for (int col = 62; col <= 79; ++col) EXPECT_EQ(vm.cell(row, col).fg, row == 3 ? 12 : 15) << row << "," << col;
  }
  for (int row = 3; row <= 22; ++row) EXPECT_TRUE(shows(vm, row, 1, "║", 1, 0)) << row;
  // Rows 6, 17, 19 and 21 are left out because a junction "╣" stands in column 80 there, already
  // checked among the pieces.
  for (int row : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22}) EXPECT_TRUE(shows(vm, row, 80, "║", 1, 0)) << row;
  for (int row : {18, 20, 22})
    for (int col : {59, 66, 73}) EXPECT_TRUE(shows(vm, row, col, "║", 1, 0)) << row << "," << col;
  EXPECT_TRUE(shows(vm, 20, 74, "      "));  // the cell of key 6 is empty
  EXPECT_EQ(row_text(vm, 24), "");
  EXPECT_EQ(row_text(vm, 25), "");
}

// The block letters: stroke cells "◘" in 8 on 1, all others blank on 0, every letter
// in its own 7 x 7 place, each two rows below the one before.
TEST(TitleScreen, SpellsVeskInBlockLetters) {
  ScriptedDevice device;
  device.wait(0.3);
  walk(device);
  const auto& vm = device.video();
  struct Place {
    int row, col;
  };
  // Top left corners of the four letters. Their columns, 18-24, 28-34, 40-46 and 51-57, do not
  // overlap, so a stroke cell counts for one letter at most.
  const Place places[] = {{3, 18}, {5, 28}, {7, 40}, {9, 51}};
  auto in_letter = [&](int row, int col) {
    for (const Place& p : places)
      if (row >= p.row && row < p.row + 7 && col >= p.col && col < p.col + 7) return true;
    return false;
  };
  std::vector<int> strokes(4, 0);
  // Rows 3 to 15 and columns 18 to 57 are the smallest box around all four places, from the top of
  // the first letter to the foot of the last.
  for (int row = 3; row <= 15; ++row)
    for (int col = 18; col <= 57; ++col) {
      const auto& cell = vm.cell(row, col);
      // Code 8 is "◘" in code page 437.
      if (cell.code == 8) {
        EXPECT_TRUE(in_letter(row, col)) << row << "," << col;
        EXPECT_EQ(cell.fg, 8);
        EXPECT_EQ(cell.bg, 1);
        for (int i = 0; i < 4; ++i)
          if (row >= places[i].row && row < places[i].row + 7 && col >= places[i].col && col < places[i].col + 7)
            ++strokes[static_cast<std::size_t>(i)];
      } else {
        EXPECT_EQ(cell.code, ' ') << row << "," << col;
        EXPECT_EQ(cell.bg, 0) << row << "," << col;
      }
    }
  // Only a lower bound, enough to notice a letter that is missing or mostly undrawn. The S below,
  // the one letter checked cell by cell, has 5 + 4 + 3 + 3 + 3 + 4 + 5 = 27 strokes.
  for (int i = 0; i < 4; ++i) EXPECT_GE(strokes[static_cast<std::size_t>(i)], 17) << "letter " << i;

  const char* s_rows[] = {" ◘◘◘◘◘ ", "◘◘   ◘◘", "◘◘◘    ", "  ◘◘◘  ", "    ◘◘◘", "◘◘   ◘◘", " ◘◘◘◘◘ "};
  for (int r = 0; r < 7; ++r) EXPECT_TRUE(shows(vm, 7 + r, 40, s_rows[r])) << "S row " << r + 1;
}

TEST(TitleScreen, AlarmBeepsEvery14TicksWhileTheClockRuns) {
  ScriptedDevice device;
  device.wait(3);
  walk(device);
  std::vector<console::TimePoint> beeps;
  for (const auto& tone : device.tones)
    if (tone.frequency == 400) {
      EXPECT_EQ(tone.duration, std::chrono::milliseconds(110));
      beeps.push_back(tone.at);
    }
  // Stops the test here if there are too few beeps, since the loop below would pass without
  // comparing anything.
  ASSERT_GE(beeps.size(), 3U);
  // Measured from start to start: the 110 ms tone plus 659 ms of rest make 769 ms, which is 14
  // ticks of the PC timer at about 18.2 a second.
  for (std::size_t i = 1; i < beeps.size(); ++i)
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(beeps[i] - beeps[i - 1]).count(), 110 + 659);
  // Three seconds after 08:05:09 the screen is still at :11. Counted from the start, passes begin
  // at about 0, 769, 1538 and 2307 ms, and the next would fall at 3076 ms, after the script has
  // ended.
  EXPECT_TRUE(shows(device.video(), 1, 1, "08:05:11", 14, 0));
}

struct AlarmKeyCase {
  int presses;
  const char* message;
};

class AudibleAlarmKey : public ::testing::TestWithParam<AlarmKeyCase> {};

TEST_P(AudibleAlarmKey, FirstSilencesTheAlarmThenSaysItIsNotActive) {
  ScriptedDevice device;
  device.wait(1);
  // The second after each press is longer than one 769 ms pass, so the title loop gets to each F11
  // before the next one comes.
  for (int i = 0; i < GetParam().presses; ++i) device.key(f11).wait(1);
  // Taken before walk(), which moves the device's clock on; tone times are compared with this
  // start.
  const auto start = device.now();
  walk(device);
  const auto& vm = device.video();
  EXPECT_TRUE(shows(vm, 22, 2, GetParam().message, 4, 0));
  EXPECT_TRUE(shows(vm, 1, 25, "*** HOURLY PENDING ***", 4 + 16, 0));  // still the title screen
  // The pass that F11 interrupted may still give its beep; after that the alarm is silent.
  const auto silent_from = start + std::chrono::milliseconds(1000 + 770);
  // late_beeps counts from the first press in both cases, so a second F11 that switched the alarm
  // on again would fail too.
  int beeps = 0, late_beeps = 0;
  for (const auto& tone : device.tones) {
    beeps += tone.frequency == 400;
    late_beeps += tone.frequency == 400 && tone.at > silent_from;
  }
  // The alarm must have sounded during the first second, at about 0 and 769 ms; without this check
  // a title that never beeped would pass as silenced.
  EXPECT_GE(beeps, 2);
  EXPECT_EQ(late_beeps, 0);
}

// Both messages fill 30 cells: the second has 27 characters and three blanks to cover the end of
// "DISABLED".
INSTANTIATE_TEST_SUITE_P(Presses, AudibleAlarmKey,
                         ::testing::Values(AlarmKeyCase{1, "CURRENT AUDIBLE ALARM DISABLED"},
                                           // Written over the first message, leaving none of its letters.
                                           AlarmKeyCase{2, "AUDIBLE ALARM IS NOT ACTIVE   "}),
                         [](const auto& info) { return "presses_" + std::to_string(info.param.presses); });

struct GoOnCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string> keys;
  bool leaves_title;
};

class TitleKeys : public ::testing::TestWithParam<GoOnCase> {};

TEST_P(TitleKeys, OnlyTheSpaceBarGoesOn) {
  ScriptedDevice device;
  device.wait(0.2);
  for (const auto& k : GetParam().keys) device.key(k).wait(1);  // a pass of the title loop lasts 14 ticks
  walk(device);
  const auto& vm = device.video();
  // Row 1 tells the two screens apart, as each writes its own text there.
  if (GetParam().leaves_title) {
    EXPECT_TRUE(shows(vm, 1, 1, "About this tutorial program....", 14, 0));
  } else {
    EXPECT_TRUE(shows(vm, 1, 25, "*** HOURLY PENDING ***", 4 + 16, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, TitleKeys,
                         ::testing::Values(GoOnCase{"enter", {console::key::enter}, false},
                                           GoOnCase{"letters_and_escape", {"x", "M", console::key::escape}, false},
                                           GoOnCase{"space", {" "}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// F11 is disarmed once the title has ended: on the About screen it writes nothing.
TEST(TitleScreen, F11IsOffOnceTheTitleHasEnded) {
  ScriptedDevice device;
  // The second after the space lets the title's current pass finish, so F11 arrives on the About
  // screen. Row 22, checked below, is where the title would have written its alarm message.
  device.wait(0.2).keys(" ").wait(1).key(f11).wait(0.2);
  walk(device);
  EXPECT_TRUE(shows(device.video(), 1, 1, "About this tutorial program....", 14, 0));
  EXPECT_EQ(row_text(device.video(), 22), "");
}

}  // namespace

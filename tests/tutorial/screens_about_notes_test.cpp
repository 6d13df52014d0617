// The About and notes screens that follow the title at a fresh start.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "shared/screen_text.h"
#include "support/screen.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

using testing_support::row_text;
using testing_support::ScriptedDevice;
using testing_support::shows;
using testing_support::walk;

// One run of text in a single colour pair, at a 1-based row and column. A screen line that changes
// colour is split into several pieces that must adjoin: on row 21 of the About screen the first
// piece has 14 characters from column 1, so the next starts at 15, has 23 characters and hands
// over at 38.
struct Piece {
  int row, col;
  std::string text;
  // Adding 16 to a foreground colour makes the text blink, so 15 + 16 is blinking white.
  int fg, bg;
};

// Space on the title, then `more` keys with a little time after each.
ScriptedDevice& past_title(ScriptedDevice& device, std::initializer_list<std::string> more) {
  // The wait before the space lets the title come up first.
  device.wait(0.2).keys(" ").wait(1);  // the beeps pace the title loop: up to 14 ticks per pass
  // The pause after each key gives the program time to act on it before the next arrives. With an
  // empty list the script ends on the About screen.
  for (const auto& k : more) device.key(k).wait(0.2);
  // Returning the caller's own device lets the call stand directly inside walk().
  return device;
}

TEST(AboutScreen, ShowsWhatTheTutorialIsFor) {
  ScriptedDevice device;
  walk(past_title(device, {}));
  const auto& vm = device.video();
  const Piece pieces[] = {
      {1, 1, "About this tutorial program....", 14, 0},
      {3, 8, "This computer-based training program is designed to:", 5, 0},
      {5, 8, "...provide the VESK observer with a brief and basic overview", 5, 0},
      {6, 8, "   of the Versatile Environmental Sensor Kit and its sensing", 5, 0},
      {7, 8, "   equipment.", 5, 0},
      {9, 8, "...provide familiarity with the Operator Interface Device (OID)", 5, 0},
      {10, 8, "   and the One-Minute screen.", 5, 0},
      {12, 8, "...explain the processes for issuing SPECI reports, and for", 5, 0},
      {13, 8, "   augmenting and editing observations.", 5, 0},
      {15, 8, "...demonstrate the procedure for placing sensors in and out of", 5, 0},
      {16, 8, "   manual mode, how to retrieve and archive system data, and how", 5, 0},
      {17, 8, "   to use the phone feature.", 5, 0},
      {19, 1, "  This program should supplement and reinforce concepts found in the", 10, 0},
      {20, 1, "  VESK Ready Reference Guide, the operator student workbook and the two", 10, 0},
      {21, 1, "  videotapes: ", 10, 0},
      {21, 15, "AN INTRODUCTION TO VESK", 4, 0},
      {21, 38, " and ", 10, 0},
      {21, 43, "AN OBSERVER'S INTRODUCTION TO VESK", 4, 0},
      {23, 50, " Press ENTER to continue...", 15, 1},
  };
  // EXPECT keeps the loop going, so a single run reports each piece that differs.
  for (const Piece& p : pieces) EXPECT_TRUE(shows(vm, p.row, p.col, p.text, p.fg, p.bg));
  // These are exactly the rows that no piece above covers, so text left over from the title would
  // show up here.
  for (int row : {2, 4, 8, 11, 14, 18, 22, 24, 25}) EXPECT_EQ(row_text(vm, row), "") << row;
  // The prompt has 27 characters from column 50 and ends at column 76, which makes 77 the first
  // cell after it.
  EXPECT_EQ(vm.cell(23, 77).bg, 0);  // the prompt's background ends with its text
}

TEST(AboutScreen, WaitsForEnterAlone) {
  ScriptedDevice device;
  // Three keys other than Enter, each given time to act. If one of them moved on, the heading on
  // row 1 would be gone, because the notes screen has no text there.
  walk(past_title(device, {" ", "5", console::key::escape}));
  EXPECT_TRUE(shows(device.video(), 1, 1, "About this tutorial program....", 14, 0));
}

TEST(NotesScreen, ShowsThePanelWithItsShadow) {
  ScriptedDevice device;
  walk(past_title(device, {console::key::enter}));
  const auto& vm = device.video();
  const Piece pieces[] = {
      {3, 2, "A few notes on the operation of this program:", 15, 1},
      {5, 8, "On most screens, you will see ", 14, 1},
      {5, 38, "<ENTER>", 15, 1},
      {5, 45, " appear in the lower left", 14, 1},
      {6, 8, "portion of the screen.  Strike the ENTER key to proceed to the", 14, 1},
      {7, 8, "next screen and continue the program.", 14, 1},
      {9, 8, "On other screens, you will be asked for input in one of", 12, 1},
      {10, 8, "two forms:", 12, 1},
      {12, 8, " - To input data by typing the data at the keyboard followed", 15, 1},
      {13, 8, "   by the ", 15, 1},
      {13, 18, "<ENTER> ", 8, 1},
      {13, 26, "key, or,", 15, 1},
      {14, 8, " - By pressing a certain key on the numeric keypad (which", 15, 1},
      {15, 8, "   should be located on the right side of your keyboard).  These", 15, 1},
      {16, 8, "   keys will correspond to a menu which will be located in the ", 15, 1},
      {17, 8, "   bottom right hand corner of the screen.  The request to press", 15, 1},
      {18, 8, "   a menu key will usually be followed by blinking ellipses (", 15, 1},
      {18, 69, "...", 15 + 16, 1},
      {18, 72, ")", 15, 1},
      {20, 1, " You may also press the F10 key at any time to ", 11, 1},
      {20, 48, "EXIT ", 10, 1},
      {20, 53, "the Program", 11, 1},
      {22, 1, "<ENTER>", 15, 1},
  };
  // The pieces check the text and its colours; the loops below check the cells around and between
  // them.
  for (const Piece& p : pieces) EXPECT_TRUE(shows(vm, p.row, p.col, p.text, p.fg, p.bg));

  // The panel: rows 1-22, columns 1-72 on background 1; the shadow beside and below it.
  for (int row = 1; row <= 22; ++row)
    for (int col = 1; col <= 72; ++col) ASSERT_EQ(vm.cell(row, col).bg, 1) << row << "," << col;
  // The shadow starts one row down, so the cell to the right of the panel's top row stays black.
  EXPECT_TRUE(shows(vm, 1, 73, " ", -1, 0));
  // A full block fills its cell, so the red foreground is what is seen and background 1 is hidden
  // behind it.
  for (int row = 2; row <= 22; ++row) EXPECT_TRUE(shows(vm, row, 73, "█", 4, 1)) << row;
  EXPECT_TRUE(shows(vm, 23, 1, " ", -1, 0));
  // The bottom shadow is shifted one column right: 72 upper half blocks from column 2 end at
  // column 73, under the side shadow.
  EXPECT_TRUE(shows(vm, 23, 2, shared::repeated("▀", 72), 4, 0));
  // Nothing of the panel's background may spill into the right margin, on the rows below the panel
  // as well.
  for (int row = 1; row <= 25; ++row)
    for (int col = 74; col <= 80; ++col) ASSERT_EQ(vm.cell(row, col).bg, 0) << row << "," << col;
  EXPECT_EQ(row_text(vm, 24), "");
  EXPECT_EQ(row_text(vm, 25), "");
}

TEST(NotesScreen, EnterLeadsToTheMainMenu) {
  ScriptedDevice device;
  // The first Enter leaves the About screen and the second leaves the notes; the x between them
  // must not disturb that path.
  walk(past_title(device, {console::key::enter, "x", console::key::enter}));
  EXPECT_TRUE(shows(device.video(), 3, 30, "The VESK tutorial main menu ", 4, 0));
}

}  // namespace

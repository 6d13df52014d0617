// The first screens of section 2: the title picture and the keypads lesson.
#include <gtest/gtest.h>

#include <string>

#include "section2_fixture.h"
#include "supplement/section2_lessons.h"
#include "support/screen.h"

namespace {

using section2_testing::Section2;
using testing_support::ScriptedDevice;
using testing_support::ScriptExhausted;
using testing_support::shows;
using testing_support::text_at;

// Repeats by string, not by character, because the line-drawing characters take several bytes each
// in UTF-8 and std::string(n, c) could not hold them.
std::string times(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST(OidTitlePicture, DrawsTheMonitorWithItsGreenEdge) {
  ScriptedDevice device;
  console::Console con(device);
  supplement::draw_oid_title_picture(con);
  const auto& vm = device.video();

  EXPECT_TRUE(shows(vm, 4, 1, std::string(13, ' '), 7, 0));
  EXPECT_TRUE(shows(vm, 4, 14, "  ", 0, 0));
  // An upper half block in black on green shows green in its lower half, so the edge starts in the
  // middle of row 4; it spans columns 18 to 64, one column to the right of the box at 17 to 63.
  EXPECT_TRUE(shows(vm, 4, 18, times("▀", 47), 0, 2));
  EXPECT_TRUE(shows(vm, 5, 17, "┌" + times("─", 45) + "┐", 12, 1));
  EXPECT_TRUE(shows(vm, 14, 17, "└" + times("─", 45) + "┘", 12, 1));
  EXPECT_TRUE(shows(vm, 6, 18, "   The                                       ", 15, 1));
  EXPECT_TRUE(shows(vm, 7, 25, "O", 14, 1));
  EXPECT_TRUE(shows(vm, 7, 26, "perator", 10, 1));
  EXPECT_TRUE(shows(vm, 8, 26, "I", 14, 1));
  EXPECT_TRUE(shows(vm, 9, 27, "D", 14, 1));
  EXPECT_TRUE(shows(vm, 11, 18, "   And the", 15, 1));
  EXPECT_TRUE(shows(vm, 13, 31, "One-Minute Screen", 15, 1));
  for (int row = 5; row <= 13; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(shows(vm, row, 1, std::string(16, ' '), 7, 0));
    EXPECT_TRUE(shows(vm, row, 63, row == 5 ? "┐" : "│", 12, 1));
    EXPECT_TRUE(shows(vm, row, 64, " ", 0, 2));
    EXPECT_TRUE(shows(vm, row, 65, std::string(16, ' '), 7, 0));
  }
  EXPECT_TRUE(shows(vm, 14, 64, std::string(17, ' '), 7, 0)) << "the green edge ends at row 13";
}

class OidIntroduction : public Section2 {};

TEST_F(OidIntroduction, WhatTheOidIsFollowsThePicture) {
  // Enter leaves the picture, then the script lets the scroll finish and adds three seconds, so
  // that the page is complete when the script runs out.
  device.keys("\r").wait(section2_testing::scroll_time).wait(3);
  run();
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(testing_support::row_text(vm(), row), "") << row;
  EXPECT_TRUE(shows(vm(), 5, 5, "The Operator Interface Device (OID) is an interactive device, which", 15, 0));
  EXPECT_TRUE(shows(vm(), 7, 5, "augment or review observations and to generate weather reports.", 15, 0));
  EXPECT_TRUE(shows(vm(), 9, 5, "The OID is simply a color monitor display terminal and a keyboard. ", 13, 0));
  EXPECT_TRUE(shows(vm(), 12, 5, "The OID terminal display, which contains the One-minute screen, is ", 10, 0));
  EXPECT_TRUE(shows(vm(), 14, 5, "and its menu system will be illustrated shortly.", 10, 0));
  EXPECT_TRUE(shows(vm(), 23, 1, "<ENTER>", 15, 0));
}

class KeypadsLesson : public Section2 {
 protected:
  // Takes x before y, while the pixel array is indexed by line first.
  int pixel(int x, int y) { return vm().pixels[y][x]; }
};

TEST_F(KeypadsLesson, NamesTheGroupsInTheirColours) {
  enters(2).wait(20);  // the introduction, then the pauses of the lesson
  run();
  // The keypads are drawn in graphics mode, so their colours are sampled from single pixels, while
  // the captions below are read as text cells.
  EXPECT_EQ(vm().mode, console::ScreenMode::graphics);
  EXPECT_EQ(pixel(300, 1), 7) << "frame";
  EXPECT_EQ(pixel(50, 20), 12) << "function keypad";
  EXPECT_EQ(pixel(40, 50), 14) << "main keypad";
  EXPECT_EQ(pixel(420, 47), 10) << "editing keypad";
  EXPECT_EQ(pixel(530, 47), 11) << "auxiliary keypad";
  EXPECT_EQ(text_at(vm(), 12, 5, 68), "The keyboard shown above is similar to the OID keyboard on VESK, and");
  EXPECT_TRUE(shows(vm(), 16, 5, "The OID keyboard is divided into four groups:", 13, 0));
  EXPECT_TRUE(shows(vm(), 18, 10, " - The Function Keypad", 12, 0));
  EXPECT_TRUE(shows(vm(), 21, 10, " - The Auxiliary Keypad", 11, 0));
  EXPECT_TRUE(shows(vm(), 23, 1, "<ENTER>", 15, 0));
}

// Colours build up over the pages: three Enters show the function and main keypads in colour and
// the other two in grey 8, and the fourth adds 10 and 11 while 12 stays.
TEST_F(KeypadsLesson, OnlyTheGroupBeingExplainedIsColoured) {
  enters(3).wait(20);
  run();
  EXPECT_EQ(pixel(300, 1), 7) << "the frame stays as it was";
  EXPECT_EQ(pixel(50, 20), 12) << "function keypad, explained";
  EXPECT_EQ(pixel(40, 50), 14) << "main keypad, explained";
  EXPECT_EQ(pixel(420, 47), 8) << "editing keypad, grey";
  EXPECT_EQ(pixel(530, 47), 8) << "auxiliary keypad, grey";
  EXPECT_TRUE(shows(vm(), 12, 5, "The Function Keys,", 12, 0));
  EXPECT_TRUE(shows(vm(), 12, 23, " which are located along the top row, contain", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 5, "update. ", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 5, "The Main Keypad,", 14, 0));
  // Row 18 held the first group name on the page before, so finding the new text there shows that
  // the list was cleared.
  EXPECT_EQ(text_at(vm(), 18, 1, 21), "    screen is locked,") << "the group names are gone";

  // A restart plays the section from its beginning, hence four Enters in all and not a single
  // extra one.
  restart();
  enters(4).wait(20);
  run();
  EXPECT_EQ(pixel(50, 20), 12);
  EXPECT_EQ(pixel(420, 47), 10);
  EXPECT_EQ(pixel(530, 47), 11);
  EXPECT_TRUE(shows(vm(), 12, 5, "The Editing Keypad,", 10, 0));
  EXPECT_TRUE(shows(vm(), 17, 5, "The Auxiliary Keypad,", 11, 0));
  EXPECT_TRUE(shows(vm(), 21, 5, "and lower right keys of the menu keypad, respectively.", 15, 0));
  EXPECT_TRUE(
      shows(vm(), 23, 2, "The next screens will cover the menu display keypad and the one-minute screen", 15, 0));
  EXPECT_TRUE(shows(vm(), 24, 1, "<ENTER>", 15, 0));
}

TEST_F(KeypadsLesson, TheFinalScrollClearsAll25Rows) {
  // The lesson's last prompt; the script ends in the pause after the scroll.
  device.keys("\r").wait(section2_testing::scroll_time).keys("\r\r\r\r").wait(1.2);
  run();
  // The mode is still graphics because the script stops in the pause; the switch back to text
  // comes after it, as the next test shows.
  EXPECT_EQ(vm().mode, console::ScreenMode::graphics);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(testing_support::row_text(vm(), row), "") << row;
  // Empty text rows alone would not prove that the keypad drawing is gone, so the pixels are
  // counted too.
  int lit = 0;
  for (const auto& line : vm().pixels)
    for (const auto p : line) lit += p != 0;
  EXPECT_EQ(lit, 0) << "the drawing has scrolled off the screen";
}

TEST_F(KeypadsLesson, EndsInTextModeWithTheWindowAtAllRows) {
  ScriptedDevice& d = device;
  console::Console con(d);
  // Calling the lesson directly skips the picture and the introduction, so three Enters do where
  // the test above needs five; the two seconds must outlast the closing pause, or the call would
  // not return.
  d.keys("\r\r\r").wait(2);
  supplement::run_keypads_lesson(con);
  EXPECT_EQ(vm().mode, console::ScreenMode::text);
  EXPECT_EQ(con.window_top(), 1);
  EXPECT_EQ(con.window_bottom(), 25);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(testing_support::row_text(vm(), row), "") << row;
}

}  // namespace

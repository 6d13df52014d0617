// Text output, the text window, colours, palette and mode 9 text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "console/console.h"
#include "console/font.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace {

using testing_support::ScriptedDevice;
using testing_support::shows;

// Prints through the console and checks the device's video memory, both the character cells and,
// in mode 9, the pixels. vm refers to the device's own memory, so it shows each change at once
// without copying. device comes first because the other two members are built from it, and members
// are constructed in the order of declaration. The tests follow the cursor through wrapping and
// scrolling, then the colours, the character set and text over drawings.
struct ConsoleText : ::testing::Test {
  ScriptedDevice device;
  console::Console con{device};
  console::VideoMemory& vm = device.video();
};

TEST_F(ConsoleText, PrintTextWrapsPastColumn80AndLineEndsOnce) {
  con.locate(5, 79);
  con.print_text("ABC");
  EXPECT_TRUE(shows(vm, 5, 79, "AB"));
  EXPECT_TRUE(shows(vm, 6, 1, "C"));
  // Exactly 80 characters and a line end move down one row, not two.
  con.locate(10, 1);
  // After column 80 the wrap is still pending, and the line end uses it up. Two separate moves
  // would leave the cursor on row 12.
  con.print_line(std::string(80, 'x'));
  EXPECT_EQ(con.cursor_row(), 11);
  EXPECT_EQ(con.cursor_column(), 1);
}

TEST_F(ConsoleText, LineEndOnWindowBottomScrollsOnlyTheWindow) {
  con.locate(1, 1);
  con.print_text("top");
  con.set_text_window(3, 5);
  // The line ends after "three" and "four" both fall on row 5 and scroll the window once each,
  // which pushes out "one" and then "two" and leaves row 5 blank.
  for (const char* line : {"one", "two", "three", "four"}) con.print_line(line);
  EXPECT_TRUE(shows(vm, 1, 1, "top"));
  EXPECT_TRUE(shows(vm, 3, 1, "three"));
  EXPECT_TRUE(shows(vm, 4, 1, "four "));
  EXPECT_TRUE(shows(vm, 5, 1, "     "));
  EXPECT_EQ(con.cursor_row(), 5);
}

TEST_F(ConsoleText, EightyCharactersOnTheLastRowDoNotScrollButOneMoreDoes) {
  // Opens row 25 to printing; the usual window stops above it.
  con.reset_text_window();
  con.locate(1, 1);
  con.print_text("first");
  con.locate(25, 1);
  con.print_text(std::string(80, '-'));
  EXPECT_TRUE(shows(vm, 1, 1, "first"));
  // Only this character carries out the pending wrap, and with no row below the whole screen
  // scrolls.
  con.print_text("!");
  EXPECT_TRUE(shows(vm, 24, 1, std::string(80, '-')));
  EXPECT_TRUE(shows(vm, 25, 1, "! "));
}

TEST_F(ConsoleText, ClearScreenBlanksTheWindowInTheBackground) {
  con.locate(1, 1);
  con.print_text("keep");
  con.set_text_window(2, 24);
  con.locate(10, 10);
  con.print_text("gone");
  con.set_colour(14, 1);
  con.clear_screen();
  EXPECT_TRUE(shows(vm, 1, 1, "keep"));
  // Blanks take the background current at clear_screen, here 1, not the one the old text was
  // printed in.
  EXPECT_TRUE(shows(vm, 10, 10, "    ", -1, 1));
  EXPECT_EQ(con.cursor_row(), 2);
  EXPECT_EQ(con.cursor_column(), 1);
}

TEST_F(ConsoleText, ColoursBlinkAndPalette) {
  // Adding 16 to a foreground asks for blinking: 28 is stored as colour 12 with the blink flag.
  con.set_colour(12 + 16, 15);
  con.locate(3, 3);
  con.print_text("B");
  EXPECT_EQ(vm.cell(3, 3).fg, 12);
  EXPECT_EQ(vm.cell(3, 3).bg, 15);
  EXPECT_EQ(vm.cell(3, 3).blink, 1);
  con.set_palette(4, 44);
  EXPECT_EQ(vm.palette[4], 44);
  // 44 is 32 + 8 + 4: bit 4 gives red 0xAA, bit 32 adds 0x55 to make 0xFF, and bit 8 gives blue
  // 0x55.
  EXPECT_EQ(console::ega_rgb(44), 0xFF0055U);  // red, secondary red and blue
  EXPECT_EQ(console::ega_rgb(60), 0xFF5555U);  // bright red
  EXPECT_EQ(console::ega_rgb(20), 0xAA5500U);  // brown
  EXPECT_THROW(con.set_palette(4, 64), console::ConsoleError);
}

TEST_F(ConsoleText, RewritingTheSameCellChangesNothing) {
  con.locate(1, 1);
  con.print_text("same");
  const auto before = vm.changes.load();
  con.locate(1, 1);
  con.print_text("same");
  // Equal cells must not raise the counter, or a loop that redraws the same text would look like
  // one that changes the screen.
  EXPECT_EQ(vm.changes.load(), before);
}

TEST_F(ConsoleText, TabToAndSpaces) {
  con.locate(4, 1);
  con.print_text("ab");
  con.tab_to(10);
  con.print_text("c");
  EXPECT_EQ(vm.cell(4, 10).code, 'c');
  con.tab_to(5);  // behind the cursor: next row
  con.print_text("d");
  EXPECT_EQ(vm.cell(5, 5).code, 'd');
  // d lands in column 5 and leaves the cursor in 6, so three spaces end at 9.
  con.print_spaces(3);
  EXPECT_EQ(con.cursor_column(), 9);
}

TEST_F(ConsoleText, TextIsConvertedToCodePage437) {
  con.locate(2, 1);
  con.print_text("┌─°±≤∞Ω¥");
  const int expected[] = {0xDA, 0xC4, 0xF8, 0xF1, 0xF3, 0xEC, 0xEA, 0x9D};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(vm.cell(2, 1 + i).code, expected[i]) << i;
  // A character missing from the code page is refused, not replaced by a substitute.
  EXPECT_THROW(con.print_text("€"), std::invalid_argument);
}

TEST_F(ConsoleText, FontHasTheCodePageGlyphs) {
  for (int line = 0; line < 14; ++line) {
    EXPECT_EQ(console::font_8x14[0xDB][line], 0xFF);  // full block
    EXPECT_EQ(console::font_8x14[0x20][line], 0);     // the blank
  }
  int lit = 0;
  for (const int code : {0x9B, 0x9D, 0xAF, 0x9E, 0xEC, 0x41})
    for (int line = 0; line < 14; ++line) lit += console::font_8x14[code][line] != 0;
  EXPECT_GT(lit, 6 * 4);
}

TEST_F(ConsoleText, GraphicsTextReplacesItsBlockAndScrollsWithTheDrawing) {
  con.set_screen_mode(9);
  con.draw_line(0, 0, 639, 349, 9, console::LineKind::filled_box);
  con.set_colour(15);
  con.locate(24, 1);
  con.print_text("A");
  // The character's 8x14 block: glyph pixels in 15, the rest cleared.
  int lit = 0, cleared = 0;
  for (int y = 23 * 14; y < 24 * 14; ++y)
    for (int x = 0; x < 8; ++x) (con.pixel(x, y) == 15 ? lit : con.pixel(x, y) == 0 ? cleared : lit) += 1;
  EXPECT_GT(lit, 10);
  EXPECT_GT(cleared, 50);
  EXPECT_EQ(con.pixel(8, 23 * 14), 9);
  // A line end on the bottom row carries pixels and cells up a row.
  con.print_line();
  EXPECT_EQ(vm.cell(23, 1).code, 'A');
  EXPECT_EQ(con.pixel(8, 22 * 14), 9);
  // The scroll fills the freed bottom row of the window with background, not with the drawing.
  EXPECT_EQ(con.pixel(8, 23 * 14), 0);
  EXPECT_EQ(con.pixel(8, 24 * 14), 9);  // row 25 is outside the window
}

TEST_F(ConsoleText, GraphicsBlankErasesADrawingUnderAnUnchangedCell) {
  con.set_screen_mode(9);
  con.draw_line(0, 0, 100, 100, 9, console::LineKind::filled_box);
  con.set_colour(7);
  con.locate(1, 1);
  con.print_text(" ");  // the cell already records a blank in 7
  // In graphics mode an unchanged cell still has to be painted, because a drawing may cover it
  // without the cell knowing. Pixel 9 belongs to the next cell and stays.
  EXPECT_EQ(con.pixel(3, 3), 0);
  EXPECT_EQ(con.pixel(9, 3), 9);
}

TEST_F(ConsoleText, LocateOutsideTheScreenIsAnError) {
  // The screen has 25 rows and 80 columns, so each call goes one past a limit.
  EXPECT_THROW(con.locate(26, 1), console::ConsoleError);
  EXPECT_THROW(con.locate(1, 81), console::ConsoleError);
}

}  // namespace

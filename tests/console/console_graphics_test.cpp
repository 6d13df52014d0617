// Mode 9 drawing: lines, boxes, paint, tiles and the viewport.
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace {

using console::LineKind;

// Draws on a scripted device and reads single pixels back to see exactly what each call touched.
// The fixture puts a fresh console into mode 9 before each of its tests, because drawing in mode 0
// throws. Many checks sit on both sides of an edge, so that a leak and a gap would both show. The
// last test builds its own device, since the lack of graphics has to be set before the mode is
// asked for.
struct ConsoleGraphics : ::testing::Test {
  testing_support::ScriptedDevice device;
  console::Console con{device};
  void SetUp() override { con.set_screen_mode(9); }
};

TEST_F(ConsoleGraphics, PaintFillsUpToTheBorderOnly) {
  con.draw_line(100, 100, 200, 150, 4, LineKind::box);
  con.draw_line(300, 100, 300, 100, 2);  // outside the box
  // The fill starts inside the box and stops at colour 4, so (101, 101) and (199, 149), the
  // innermost corners, must be reached.
  con.paint(150, 120, 14, 4);
  EXPECT_EQ(con.pixel(101, 101), 14);
  EXPECT_EQ(con.pixel(199, 149), 14);
  EXPECT_EQ(con.pixel(100, 120), 4);
  EXPECT_EQ(con.pixel(99, 120), 0);
  EXPECT_EQ(con.pixel(201, 120), 0);
  EXPECT_EQ(con.pixel(300, 100), 2);
}

TEST_F(ConsoleGraphics, PaintPassesOverColoursThatAreNotTheBorder) {
  con.draw_line(100, 100, 200, 150, 4, LineKind::box);
  con.draw_line(120, 100, 120, 150, 7);  // another colour inside does not stop it
  // The seed lies left of the line at x = 120 and the check at x = 150 right of it, so the fill
  // has to cross colour 7 and overwrite it.
  con.paint(110, 120, 1, 4);
  EXPECT_EQ(con.pixel(150, 120), 1);
  EXPECT_EQ(con.pixel(120, 120), 1);
}

TEST_F(ConsoleGraphics, TiledPaintUsesThePlaneBytes) {
  con.draw_line(455, 142, 585, 182, 0, LineKind::box);
  con.draw_line(454, 141, 586, 183, 15, LineKind::box);
  // Two rows: 0,85,85,85 and 0,170,170,170: attribute 14 on alternate pixels, a checkerboard.
  // The tile is laid from the screen's origin: even rows use its first row.
  con.paint_tiled(456, 143, {0, 85, 85, 85, 0, 170, 170, 170}, 15);
  // 85 is 01010101 in planes 1, 2 and 3, which gives 2 + 4 + 8 = 14 on odd columns. Column 456 is
  // a multiple of 8 and so takes the leftmost bit, which is 0.
  EXPECT_EQ(con.pixel(456, 144), 0);
  EXPECT_EQ(con.pixel(457, 144), 14);
  EXPECT_EQ(con.pixel(456, 143), 14);
  EXPECT_EQ(con.pixel(457, 143), 0);
}

TEST_F(ConsoleGraphics, ViewportClipsAndClearsOnlyItsRectangle) {
  con.draw_line(0, 0, 639, 349, 3, LineKind::filled_box);
  con.set_viewport(5, 140, 440, 320, -1, 0);
  EXPECT_EQ(con.pixel(4, 139), 0);  // the border around it
  // Coordinates stay those of the screen: counted from the viewport's corner, this line would fall
  // on row 340, below the viewport.
  con.draw_line(0, 200, 639, 200, 12);
  EXPECT_EQ(con.pixel(100, 200), 12);
  EXPECT_EQ(con.pixel(500, 200), 3);  // clipped
  con.clear_screen();
  EXPECT_EQ(con.pixel(100, 200), 0);
  EXPECT_EQ(con.pixel(5, 140), 0);
  EXPECT_EQ(con.pixel(500, 200), 3);
  EXPECT_EQ(con.pixel(441, 200), 0);  // the border
  EXPECT_EQ(con.pixel(442, 200), 3);
  EXPECT_EQ(con.pixel(100, 100), 3);
  con.reset_viewport();
  con.clear_screen();
  EXPECT_EQ(con.pixel(500, 200), 0);
}

TEST_F(ConsoleGraphics, DrawingNeedsGraphicsMode) {
  con.set_screen_mode(0);
  EXPECT_THROW(con.draw_line(0, 0, 1, 1), console::ConsoleError);
}

TEST(ConsoleDisplay, NoGraphicsMakesModeNineError5) {
  testing_support::ScriptedDevice device;
  device.graphics = false;
  console::Console con(device);
  try {
    con.set_screen_mode(9);
    FAIL() << "mode 9 worked without graphics";
  } catch (const console::ConsoleError& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

}  // namespace

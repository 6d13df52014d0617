#include "host/raster.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "console/font.h"

namespace {

using console::ega_rgb;
using Frame = std::array<std::uint32_t, host::raster_pixels>;

// GoogleTest makes a new fixture for each test, so a test starts from a default screen, with blank
// cells in colour 7 on 0.
struct RasterTest : ::testing::Test {
  std::unique_ptr<console::VideoMemory> vm = std::make_unique<console::VideoMemory>();
  std::unique_ptr<Frame> frame = std::make_unique<Frame>();

  // Takes 0-based pixels, stored row after row, unlike the 1-based rows and columns of `cell_is`.
  std::uint32_t at(int x, int y) const { return (*frame)[y * host::raster_width + x]; }
  void draw(bool blink_on) { host::render(*vm, blink_on, *frame); }
  // Every pixel of the cell at (row, col) is its glyph's bit in `fg`, else `bg`.
  ::testing::AssertionResult cell_is(int row, int col, std::uint8_t code, std::uint32_t fg, std::uint32_t bg) const {
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Bit 7 is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
        const bool ink = console::font_8x14[code][y] & (0x80 >> x);
        // Cell (3, 10) starts at pixel x 72, y 28, after nine cells of 8 pixels and two of 14.
        const std::uint32_t got = at((col - 1) * 8 + x, (row - 1) * 14 + y);
        if (got != (ink ? fg : bg)) {
          return ::testing::AssertionFailure()
                 << "pixel " << x << "," << y << " of cell " << row << "," << col << " is " << std::hex << got;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(RasterTest, TextCellIsTheGlyphInPaletteColoursWithBrightBackground) {
  vm->cell(3, 10) = console::Cell{'A', 14, 11, 0};
  vm->palette[14] = 44;
  draw(true);
  EXPECT_TRUE(cell_is(3, 10, 'A', ega_rgb(44), ega_rgb(59)));  // background 11: bright cyan
  EXPECT_TRUE(cell_is(3, 11, ' ', ega_rgb(7), ega_rgb(0)));
  EXPECT_NE(console::font_8x14[0x41][5], 0);  // 'A' has ink, so the check above saw both colours
}

TEST_F(RasterTest, BlinkingForegroundIsHiddenInTheOffPhase) {
  vm->cell(1, 1) = console::Cell{'#', 15, 4, 1};
  draw(true);
  EXPECT_TRUE(cell_is(1, 1, '#', ega_rgb(63), ega_rgb(4)));
  draw(false);
  // With the background given for both colours the glyph does not matter: all 112 pixels must be
  // background.
  EXPECT_TRUE(cell_is(1, 1, ' ', ega_rgb(4), ega_rgb(4)));
  EXPECT_TRUE(host::has_blinking_text(*vm));
}

TEST_F(RasterTest, CursorLinesInTheCellsForegroundOnlyInTheOnPhase) {
  vm->cell(2, 3) = console::Cell{' ', 10, 1, 0};
  vm->cursor = console::Cursor{2, 3, 1, 12, 13};
  draw(true);
  for (int y = 0; y < 14; ++y) {
    EXPECT_EQ(at(2 * 8 + 4, 14 + y), y >= 12 ? ega_rgb(58) : ega_rgb(1)) << "line " << y;
  }
  draw(false);
  EXPECT_EQ(at(2 * 8 + 4, 14 + 13), ega_rgb(1));
  EXPECT_TRUE(host::blink_matters(*vm));
  vm->cursor.visible = 0;
  // No cell blinks here, so the visible cursor was the only thing that made the phase matter.
  EXPECT_FALSE(host::blink_matters(*vm));
}

TEST(CursorLines, EightLineValuesAreScaledToTheCell) {
  struct Case {
    int start, end, first, last;
  };
  // For values up to 7 the expected lines are start * 14 / 8 and (end + 1) * 14 / 8 - 1, rounded
  // down: 6-7 gives 10 and 13. A pair that reaches 8 or more already counts lines of the 14-line
  // cell and stays as it is.
  for (const Case& c :
       {Case{0, 7, 0, 13}, Case{6, 7, 10, 13}, Case{0, 0, 0, 0}, Case{7, 7, 12, 13}, Case{0, 3, 0, 6},
        Case{12, 13, 12, 13}, Case{0, 13, 0, 13}, Case{8, 9, 8, 9}, Case{5, 2, 8, 4}}) {  // start after end: no lines
    const host::CursorLines lines = host::cursor_lines(
        console::Cursor{1, 1, 1, static_cast<std::uint8_t>(c.start), static_cast<std::uint8_t>(c.end)});
    EXPECT_EQ(lines.first, c.first) << c.start << "-" << c.end;
    EXPECT_EQ(lines.last, c.last) << c.start << "-" << c.end;
  }
}

TEST_F(RasterTest, CursorOfScanLinesZeroToSevenIsAFullBlock) {
  vm->cell(5, 20) = console::Cell{'A', 14, 1, 0};
  vm->cursor = console::Cursor{5, 20, 1, 0, 7};
  draw(true);
  EXPECT_TRUE(cell_is(5, 20, 0xDB, ega_rgb(62), ega_rgb(1)));  // every pixel in the foreground, as the glyph █
}

// From a screen with a blinking cell, a cursor and the pointer, one change at a time: the frame brought up by
// redrawing the changed cells is the frame drawn whole, and only the cells the change touches are redrawn.
TEST_F(RasterTest, RedrawingTheChangedCellsGivesTheWholeFrame) {
  struct Case {
    const char* name;
    void (*change)(console::VideoMemory&, bool& blink_on);
    std::vector<int> redrawn;  // row * 100 + col, 0-based
  };
  const std::vector<Case> cases = {
      {"nothing", [](console::VideoMemory&, bool&) {}, {}},
      {"a character", [](console::VideoMemory& vm, bool&) { vm.cell(3, 3).code = 'R'; }, {202}},
      {"blink phase", [](console::VideoMemory&, bool& on) { on = !on; }, {0, 1969}},
      {"cursor moves", [](console::VideoMemory& vm, bool&) { vm.cursor.col = 71; }, {1969, 1970}},
      {"cursor shape", [](console::VideoMemory& vm, bool&) { vm.cursor.start_line = 0; }, {1969}},
      {"cursor hidden", [](console::VideoMemory& vm, bool&) { vm.cursor.visible = 0; }, {1969}},
      {"pointer moves", [](console::VideoMemory& vm, bool&) { vm.mouse.x = 16; }, {0, 2}},
      {"pointer hidden", [](console::VideoMemory& vm, bool&) { vm.mouse.shown = 0; }, {0}},
      {"palette", [](console::VideoMemory& vm, bool&) { vm.palette[3] = 9; }, {}},
  };
  for (const Case& c : cases) {
    vm = std::make_unique<console::VideoMemory>();
    vm->cell(1, 1) = console::Cell{'#', 15, 4, 1};
    vm->cell(2, 2) = console::Cell{'-', 15, 15, 1};  // blinks, but in its background colour: nothing to redraw
    vm->cell(3, 3) = console::Cell{'Q', 7, 0, 0};
    // Row 20, column 70 is 1969 in the 0-based numbers of `redrawn`.
    vm->cursor = console::Cursor{20, 70, 1, 12, 13};
    vm->mouse = console::MousePointer{1, 0, 0, 0};  // over the blinking cell, which stays inverted
    bool blink_on = true;
    auto before = std::make_unique<host::TextScreen>(), now = std::make_unique<host::TextScreen>();
    ASSERT_TRUE(host::copy_text_screen(*vm, blink_on, *before));
    // The frame must show `before` when the changes are applied, because `render_changes` leaves
    // the unchanged cells as they are.
    draw(blink_on);
    // The change may flip `blink_on` through its reference, so the second copy and the full draw
    // below use the new phase.
    c.change(*vm, blink_on);
    ASSERT_TRUE(host::copy_text_screen(*vm, blink_on, *now));
    std::vector<int> redrawn;
    for (const host::CellAt& cell : host::render_changes(*before, *now, *frame))
      redrawn.push_back(cell.row * 100 + cell.col);
    // Copied now, since the full draw overwrites `frame`.
    const Frame brought_up = *frame;
    draw(blink_on);
    EXPECT_TRUE(brought_up == *frame) << c.name;
    // The string_view compares characters, where two plain pointers would compare addresses. A
    // palette change redraws all 25 x 80 cells, so their number is checked instead of a list.
    if (std::string_view(c.name) == "palette") {
      EXPECT_EQ(redrawn.size(), 2000U) << c.name;
    } else {
      // The order counts too: cells come row by row, each once.
      EXPECT_EQ(redrawn, c.redrawn) << c.name;
    }
  }
  vm->mode = console::ScreenMode::graphics;
  EXPECT_FALSE(host::copy_text_screen(*vm, true, *std::make_unique<host::TextScreen>()));
}

TEST_F(RasterTest, TextPointerInvertsTheCellUnderIt) {
  vm->cell(4, 6) = console::Cell{'M', 15, 1, 0};
  // 43 / 8 is 5 and 31 / 8 is 3, the 0-based column and row of cell (4, 6); the remainders must
  // not matter.
  vm->mouse = console::MousePointer{1, 0, 5 * 8 + 3, 3 * 8 + 7};
  draw(true);
  EXPECT_TRUE(cell_is(4, 6, 'M', ega_rgb(1), ega_rgb(63)));
  vm->mouse.shown = 0;
  draw(true);
  EXPECT_TRUE(cell_is(4, 6, 'M', ega_rgb(63), ega_rgb(1)));
}

TEST_F(RasterTest, GraphicsPixelsGoThroughThePalette) {
  vm->mode = console::ScreenMode::graphics;
  vm->pixels[349][639] = 4;
  vm->pixels[100][200] = 6;
  vm->palette[4] = 44;
  vm->cell(1, 1) = console::Cell{'X', 15, 0, 1};  // the text cells do not show in mode 9
  draw(false);
  EXPECT_EQ(at(639, 349), ega_rgb(44));
  EXPECT_EQ(at(200, 100), ega_rgb(20));
  EXPECT_EQ(at(0, 0), ega_rgb(0));
  // The blinking cell at (1, 1) does not count while a picture is shown.
  EXPECT_FALSE(host::blink_matters(*vm));
}

TEST_F(RasterTest, GraphicsPointerIsAnArrowAtThePointer) {
  vm->mode = console::ScreenMode::graphics;
  vm->mouse = console::MousePointer{1, 0, 320, 80};  // pointer units: y 80 is pixel row 140
  draw(true);
  EXPECT_EQ(at(320, 140), 0x000000U);  // outline at the hot spot
  EXPECT_EQ(at(321, 143), 0xFFFFFFU);  // filled inside
  // Ten pixels right of the hot spot the picture's own background must remain.
  EXPECT_EQ(at(330, 140), ega_rgb(0));
}

}  // namespace

// The last text screen as plain lines for the terminal the program was started from.
#include "host/screen_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ScreenTextTest : ::testing::Test {
  std::unique_ptr<console::VideoMemory> vm = std::make_unique<console::VideoMemory>();
  void put(int row, int col, std::string_view text, std::uint8_t fg = 7, std::uint8_t bg = 0) {
    for (char c : text) vm->cell(row, col++) = console::Cell{static_cast<std::uint8_t>(c), fg, bg, 0};
  }
};

TEST_F(ScreenTextTest, RowsTrimmedAndTrailingEmptyRowsDropped) {
  put(1, 1, "VESKTUT v2.6");
  put(3, 5, "after an empty row", 14, 1);
  put(3, 30, "   ", 15, 4);                         // blanks on a coloured background are still blanks
  vm->cell(4, 80) = console::Cell{0xC9, 15, 0, 1};  // a box corner in the last column, blinking
  EXPECT_EQ(host::screen_text(*vm), "VESKTUT v2.6\n\n    after an empty row\n" + std::string(79, ' ') + "╔\n");
}

TEST_F(ScreenTextTest, NothingForABlankScreenOrAPicture) {
  EXPECT_EQ(host::screen_text(*vm), "");
  put(25, 1, "x", 0, 0);  // drawn in its own background: cannot be seen
  vm->cell(24, 1) = console::Cell{0, 7, 0, 0};
  EXPECT_EQ(host::screen_text(*vm), "");
  put(10, 1, "text of a picture");
  vm->mode = console::ScreenMode::graphics;
  EXPECT_EQ(host::screen_text(*vm), "");
}

TEST_F(ScreenTextTest, TextInItsBackgroundsColourIsABlank) {
  vm->palette[3] = 0;  // attribute 3 shows black, like the background 0
  put(2, 1, "seen");
  put(2, 6, "hidden", 3, 0);
  put(2, 13, "end");
  EXPECT_EQ(host::screen_text(*vm), "\nseen        end\n");
}

}  // namespace

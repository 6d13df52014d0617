// Reading the screen back in tests: text as UTF-8 rows, colours as a compact map.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/video_memory.h"

namespace testing_support {

// `length` cells from (row, col) as UTF-8.
std::string text_at(const console::VideoMemory& vm, int row, int col, int length);
// A whole row without its trailing blanks.
std::string row_text(const console::VideoMemory& vm, int row);
// Rows first..last, each without trailing blanks, joined by '\n' and numbered.
std::string screen_dump(const console::VideoMemory& vm, int first = 1, int last = 25);
// One entry per cell: foreground and background as hex digits, '*' after a blinking one.
std::string colours_at(const console::VideoMemory& vm, int row, int col, int length);

// Text (exact, blanks included) at (row, col); with fg/bg >= 0 also every cell's colours
// (fg may include +16 for blinking). The failure message shows the screen.
::testing::AssertionResult shows(const console::VideoMemory& vm, int row, int col, std::string_view text, int fg = -1,
                                 int bg = -1);

}  // namespace testing_support

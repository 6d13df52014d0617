/*
 * Reads cells of video memory back as text and colour strings and compares them with an expected
 * text. Rows and columns count from 1. The text readers build on one another, from a run of cells
 * to a row to the whole screen, and the comparison calls on them to describe a mismatch.
 */
#include "support/screen.h"

#include "console/cp437.h"

namespace testing_support {

std::string text_at(const console::VideoMemory& vm, int row, int col, int length) {
  std::string out;
  // A run that reaches past the last column is cut short: on 80 columns, 5 cells from column 78
  // give 3.
  for (int c = col; c < col + length && c <= console::text_cols; ++c)
    out += console::cp437_to_utf8(vm.cell(row, c).code);
  return out;
}

std::string row_text(const console::VideoMemory& vm, int row) {
  // Code 0 counts as blank like a space, whatever the colours; an empty row ends with `last` at 0
  // and gives "".
  int last = console::text_cols;
  while (last > 0 && (vm.cell(row, last).code == ' ' || vm.cell(row, last).code == 0)) --last;
  return text_at(vm, row, 1, last);
}

std::string screen_dump(const console::VideoMemory& vm, int first, int last) {
  std::string out;
  for (int row = first; row <= last; ++row) {
    if (row < 10) out += ' ';
    out += std::to_string(row);
    out += '|';
    out += row_text(vm, row);
    out += '\n';
  }
  return out;
}

std::string colours_at(const console::VideoMemory& vm, int row, int col, int length) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int c = col; c < col + length && c <= console::text_cols; ++c) {
    const auto& cell = vm.cell(row, c);
    if (!out.empty()) out += ' ';
    out += hex[cell.fg & 15];
    out += hex[cell.bg & 15];
    if (cell.blink) out += '*';
  }
  return out;
}

::testing::AssertionResult shows(const console::VideoMemory& vm, int row, int col, std::string_view text, int fg,
                                 int bg) {
  // One byte per cell after the conversion, so `length` counts cells: "╔═══╗" is 15 bytes of UTF-8
  // but 5 here.
  const std::string expected = console::utf8_to_cp437(text);
  const int length = static_cast<int>(expected.size());
  std::string problem;
  // Set before the loop, which then doesn't run, so no cell beyond the row is read.
  if (col + length - 1 > console::text_cols) problem = "text runs past column 80";
  for (int i = 0; problem.empty() && i < length; ++i) {
    const auto& cell = vm.cell(row, col + i);
    // The first mismatch ends the loop. An fg of 25 wants colour 9 with blink set, an fg of 9
    // wants blink clear.
    if (cell.code != static_cast<std::uint8_t>(expected[static_cast<std::size_t>(i)]))
      problem = "text differs at column " + std::to_string(col + i);
    else if (fg >= 0 && (cell.fg != (fg & 15) || cell.blink != (fg >= 16 ? 1 : 0)))
      problem = "foreground differs at column " + std::to_string(col + i);
    else if (bg >= 0 && cell.bg != bg)
      problem = "background differs at column " + std::to_string(col + i);
  }
  if (problem.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem << "\n  expected at (" << row << "," << col << "): \"" << text
                                       << "\"\n  found: \"" << text_at(vm, row, col, length)
                                       << "\"\n  colours: " << colours_at(vm, row, col, length) << "\n"
                                       << screen_dump(vm);
}

}  // namespace testing_support

// Writing helpers the screens share: a text at a place, a line of pieces in
// several colours, and a block of lines that starts at a row.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"

namespace shared {

// A piece of text in its colours; a background of -1 keeps the current one.
struct Piece {
  std::string_view text;
  int fg;
  int bg = -1;
};

enum class LineEnd { no, yes };

// `locate(row, col)` and `print_text` (or `print_line` with LineEnd::yes).
void write_at(console::Console& con, int row, int col, std::string_view text, LineEnd end = LineEnd::no);
void line_at(console::Console& con, int row, int col, std::string_view text);
// The pieces one after the other from (row, col); the last ends the line when `end` says so.
void pieces_at(console::Console& con, int row, int col, std::initializer_list<Piece> pieces,
               LineEnd end = LineEnd::yes);
// One line per row from (row, col), each with `print_line`; an empty line writes nothing.
void lines_from(console::Console& con, int row, int col, std::initializer_list<std::string_view> lines);
// `n` copies of `text`.
std::string repeated(std::string_view text, int n);
// `n` blanks (none for n <= 0).
std::string blanks(int n);
// `n` blanks at (row, col) in the current colours: they erase what stood there.
void blanks_at(console::Console& con, int row, int col, int n, LineEnd end = LineEnd::no);

}  // namespace shared

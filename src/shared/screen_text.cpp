/*
 * Lines and blanks go through write_at, which moves the cursor and then prints; pieces_at places
 * the cursor once and lets its pieces follow on.
 */
#include "shared/screen_text.h"

#include <string>

namespace shared {

void write_at(console::Console& con, int row, int col, std::string_view text, LineEnd end) {
  con.locate(row, col);
  if (end == LineEnd::yes)
    con.print_line(text);
  else
    con.print_text(text);
}

void line_at(console::Console& con, int row, int col, std::string_view text) {
  write_at(con, row, col, text, LineEnd::yes);
}

void pieces_at(console::Console& con, int row, int col, std::initializer_list<Piece> pieces, LineEnd end) {
  con.locate(row, col);
  std::size_t left = pieces.size();
  for (const Piece& piece : pieces) {
    if (piece.bg >= 0)
      con.set_colour(piece.fg, piece.bg);
    else
      con.set_colour(piece.fg);
    // With three pieces, left runs 2, 1, 0, so just the third can end the line.
    if (--left == 0 && end == LineEnd::yes)
      con.print_line(piece.text);
    else
      con.print_text(piece.text);
  }
}

void lines_from(console::Console& con, int row, int col, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    // An empty line still uses up its row, and what stands there remains.
    if (!line.empty()) line_at(con, row, col, line);
    ++row;
  }
}

// A negative n would become a huge size in the cast, so it is raised to 0 first.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

void blanks_at(console::Console& con, int row, int col, int n, LineEnd end) { write_at(con, row, col, blanks(n), end); }

std::string repeated(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

}  // namespace shared

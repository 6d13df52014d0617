/*
 * Draws the section's one-minute screen by writing its own values over the shared one, and
 * supplies the erasing and text steps that the lessons build on. The erased text area starts at
 * the row held in the caller's SectionState, so a lesson moves it by changing that field. Colours
 * stay set on the console between calls, which makes the order of calls matter.
 */
#include "supplement/section4/section4_screen.h"

#include "shared/one_minute_screen.h"
#include "shared/prompts.h"
#include "shared/screen_text.h"

namespace supplement::section4 {

namespace {

using shared::line_at;

// The last report transmitted in section 3; the blanks of the second line erase the longer default.
constexpr std::string_view report_line_1 =
    "METAR KQZV 241956Z 19019KT 10SM BKN080 24/03 A3001 RMK AO2 SLP155 T02390028";
constexpr std::string_view report_line_2 = "RVRNO          ";

}  // namespace

void draw_section4_screen(console::Console& con) {
  shared::draw_one_minute_screen(con);
  con.set_colour(15, 0);
  line_at(con, 4, 2, "*");  // the ceilometer in manual mode
  line_at(con, 4, 17, "CLR    ");
  line_at(con, 13, 2, report_line_1);
  line_at(con, 14, 2, report_line_2);
  line_at(con, 6, 55, "23.9 /2.8   C  75 /37  F");
  line_at(con, 7, 55, "190/19G27");
  line_at(con, 19, 67, "GENOB");
  line_at(con, 19, 74, " CMD ");
  line_at(con, 21, 67, " TWR");
  line_at(con, 23, 67, "EDIT");
}

void clear_upper_panel(console::Console& con) {
  for (int row = 4; row <= 17; ++row) blanks_at(con, row, 2, 78);
}

void clear_lesson_rows(console::Console& con, const SectionState& state) {
  con.set_colour(15, 0);
  for (int row = state.first_lesson_row; row <= 23; ++row) blanks_at(con, row, 2, 57);
}

// The last piece's foreground is still set on return: after a prompt that ends in dots(14), it is
// 30 until the next set_colour.
void say(console::Console& con, int row, int col, std::initializer_list<Piece> pieces) {
  con.locate(row, col);
  for (const Piece& piece : pieces) {
    con.set_colour(piece.colour);
    con.print_text(piece.text);
  }
  con.print_line();
}

void say_lines(console::Console& con, int first_row, int col, int colour,
               std::initializer_list<std::string_view> lines) {
  con.set_colour(colour);
  int row = first_row;
  for (const std::string_view line : lines) line_at(con, row++, col, line);
}

void enter_on_border(console::Console& con) { shared::enter_prompt(con, 1); }

}  // namespace supplement::section4

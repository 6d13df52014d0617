// The title of section 3: a brown panel on which the words are typed one
// character at a time, then the whole screen slides up and away.
#include <string_view>

#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"

namespace supplement::section3 {

namespace {

// The short pause between two steps of the typing; keys do not shorten it.
void short_pause(console::Console& con) { con.delay_ms(30); }

// Prints the first 1, 2, ... characters of `text` at (row, col), a short pause after each.
void type_at(console::Console& con, int row, int col, std::string_view text) {
  for (std::size_t n = 1; n <= text.size(); ++n) {
    shared::write_at(con, row, col, text.substr(0, n));
    short_pause(con);
  }
}

}  // namespace

void section3_title(console::Console& con) {
  con.clear_screen();
  con.set_colour(colour::white, colour::black);
  con.clear_screen();

  con.set_colour(colour::black, colour::brown);
  for (int row = 5; row <= 19; ++row) blanks_at(con, row, 20, 40);
  con.pause(1);

  con.set_colour(colour::white, colour::brown);
  type_at(con, 7, 35, "Section 3");
  shared::write_at(con, 8, 36, "Presents");
  short_pause(con);

  con.set_colour(colour::yellow);
  shared::write_at(con, 10, 32, " V E S K  ");
  con.pause(1);
  con.set_colour(colour::blue);
  con.print_text("and");
  con.pause(2);

  con.set_colour(colour::light_red + colour::blinking);
  shared::write_at(con, 12, 28, "TORNADIC");
  con.set_colour(colour::white);
  con.print_text(" SPECI Reports");
  con.pause(2);

  con.set_colour(colour::blue);
  shared::write_at(con, 14, 28, "     SPECI Reports ");
  con.pause(2);

  con.set_colour(colour::light_green);
  shared::write_at(con, 16, 25, "         as well as");
  con.set_colour(colour::white);
  con.pause(2);

  // "Editting " is typed, then its last letters are taken back until "Edit" remains.
  type_at(con, 18, 29, "Editting ");
  short_pause(con);
  for (int col = 36; col >= 33; --col) {
    shared::write_at(con, 18, col, " ");
    short_pause(con);
  }
  type_at(con, 18, 33, "ing ");
  type_at(con, 18, 37, "Observations ");
  con.pause(3);

  // Line ends on the window's bottom row scroll the title away (while the window is rows 1-24).
  con.set_colour(colour::white, colour::black);
  for (int i = 0; i < 20; ++i) {
    con.locate(24, 1);
    con.print_line();
    short_pause(con);
  }
}

}  // namespace supplement::section3

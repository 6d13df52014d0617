// The notes on working the tutorial: a blue panel with a red drop shadow,
// left standing until the main menu clears the screen.
#include "shared/screen_text.h"
#include "tutorial/screens.h"

namespace tutorial {
namespace {

using shared::LineEnd;
using shared::pieces_at;

// The panel colour is a background and the shadow colour a foreground. The shadow is drawn over
// the panel colour on the right edge but over black along the bottom.
constexpr int panel = 1;
constexpr int shadow = 4;

// The panel covers rows 1-22, columns 1-72. The shadow lies one cell lower and further right:
// column 73 from row 2, then row 23 from column 2, where 72 cells end at column 73 and close the
// corner.
void draw_panel(console::Console& con) {
  con.set_colour(15, panel);
  for (int row = 1; row <= 22; ++row) {
    con.locate(row, 1);
    con.print_spaces(72);
  }
  con.set_colour(shadow, panel);
  for (int row = 2; row <= 22; ++row) shared::write_at(con, row, 73, "█");
  // The half block fills just the upper half of its cell, so the background must be black here or
  // a blue strip would show under the shadow.
  con.set_colour(shadow, 0);
  shared::write_at(con, 23, 2, shared::repeated("▀", 72));
}

}  // namespace

void notes_screen(console::Console& con) {
  con.set_colour(15, 0);
  con.clear_screen();
  draw_panel(con);

  pieces_at(con, 3, 2, {{"A few notes on the operation of this program:", 15, panel}});
  pieces_at(con, 5, 8, {{"On most screens, you will see ", 14}, {"<ENTER>", 15}, {" appear in the lower left", 14}});
  pieces_at(con, 6, 8, {{"portion of the screen.  Strike the ENTER key to proceed to the", 14}});
  pieces_at(con, 7, 8, {{"next screen and continue the program.", 14}});
  pieces_at(con, 9, 8, {{"On other screens, you will be asked for input in one of", 12}});
  pieces_at(con, 10, 8, {{"two forms:", 12}});
  pieces_at(con, 12, 8, {{" - To input data by typing the data at the keyboard followed", 15}});
  pieces_at(con, 13, 8, {{"   by the ", 15}, {"<ENTER> ", 8}, {"key, or,", 15}});
  pieces_at(con, 14, 8, {{" - By pressing a certain key on the numeric keypad (which", 15}});
  pieces_at(con, 15, 8, {{"   should be located on the right side of your keyboard).  These", 15}});
  pieces_at(con, 16, 8, {{"   keys will correspond to a menu which will be located in the ", 15}});
  pieces_at(con, 17, 8, {{"   bottom right hand corner of the screen.  The request to press", 15}});
  // Adding 16 to a foreground makes it blink: 15 + 16 is blinking white.
  pieces_at(con, 18, 8,
            {{"   a menu key will usually be followed by blinking ellipses (", 15}, {"...", 15 + 16}, {")", 15}});
  pieces_at(con, 20, 1, {{" You may also press the F10 key at any time to ", 11}, {"EXIT ", 10}, {"the Program", 11}});
  pieces_at(con, 22, 1, {{"<ENTER>", 15}}, LineEnd::no);

  // Any other key, or an empty result, goes round again. F2 and F10 act through the handlers set
  // in `install_traps`, not through this loop.
  while (con.read_key() != console::key::enter) {
  }
}

}  // namespace tutorial

// Two curtains of blanks, one from each side, meet in the middle of the screen.
// The text window is the whole screen meanwhile, so a blank on row 24 scrolls nothing.
#include "tutorial/section1.h"

namespace tutorial {

void curtain_wipe(console::Console& con) {
  con.reset_text_window();
  for (int k = 0; k <= 39; ++k) {
    for (int row = 1; row <= 24; ++row) {
      con.locate(row, 1 + k);
      con.print_line(" ");
      con.locate(row, 80 - k);
      con.print_line(" ");
    }
    con.delay_ms(section1::curtain_step_ms);
  }
  con.reset_text_window();
}

}  // namespace tutorial

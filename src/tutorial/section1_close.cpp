// The close of section 1: the screen scrolls up a little, a blue note points to
// the next section, and the trainee picks the main menu ("M") or section 2 ("C").
#include <string>
#include <string_view>

#include "shared/screen_text.h"
#include "tutorial/screens.h"
#include "tutorial/section1.h"

namespace tutorial::section1 {

void close_of_section(console::Console& con) {
  con.locate(22, 1);
  con.set_colour(7, 0);
  for (int i = 0; i < 8; ++i) con.print_line(shared::repeated(" ", 55));
  con.pause(2);
  con.set_colour(15, 1);
  shared::lines_from(
      con, 11, 1,
      {" Because the OID, with its one-minute screen, ", " is the primary input/output device used for  ",
       " direct communication with the VESK Central   ", " Processing Unit (in the ACU), we shall       ",
       " discuss it in the next section.              "});
  con.print_line(shared::repeated(" ", 46));
  con.set_colour(15, 0);
  con.pause(5);
  con.print_line();
  for (std::string_view line : {" Press (M) for the main menu,", "       (C) to continue to the next section, or",
                                "       F10 to EXIT the program."})
    con.print_line(line);
  con.mark_section_done(1);  // the last screen of the section, before the way on is chosen
  for (;;) {
    std::string key;
    while (key.empty()) key = con.read_key();
    if (key == "M") {
      con.clear_screen();
      main_menu(con);
    }
    if (key == "C") {
      con.clear_screen();
      con.shared().section_number = 2;
      con.chain_to(con.shared().other_program_path);
    }
  }
}

}  // namespace tutorial::section1

// The About screen: what the tutorial is for, and what it supplements.
#include "shared/screen_text.h"
#include "tutorial/screens.h"

namespace tutorial {

void about_screen(console::Console& con) {
  con.clear_screen();
  con.locate(1, 1);
  con.set_colour(14, 0);
  con.print_line("About this tutorial program....");
  con.print_line();

  con.set_colour(5, 0);
  // Fifteen strings, the empty ones included, fill rows 3 to 17 and leave row 18 as a gap. Two
  // more would run into the text fixed at row 19.
  shared::lines_from(
      con, 3, 8,
      {"This computer-based training program is designed to:", "",
       "...provide the VESK observer with a brief and basic overview",
       "   of the Versatile Environmental Sensor Kit and its sensing", "   equipment.", "",
       "...provide familiarity with the Operator Interface Device (OID)", "   and the One-Minute screen.", "",
       "...explain the processes for issuing SPECI reports, and for", "   augmenting and editing observations.", "",
       "...demonstrate the procedure for placing sensors in and out of",
       "   manual mode, how to retrieve and archive system data, and how", "   to use the phone feature."});

  con.set_colour(10, 0);
  shared::line_at(con, 19, 1, "  This program should supplement and reinforce concepts found in the");
  shared::line_at(con, 20, 1, "  VESK Ready Reference Guide, the operator student workbook and the two");
  shared::pieces_at(con, 21, 1,
                    {{"  videotapes: ", 10},
                     {"AN INTRODUCTION TO VESK", 4},
                     {" and ", 10},
                     {"AN OBSERVER'S INTRODUCTION TO VESK", 4}});

  con.set_colour(15, 1);
  shared::line_at(con, 23, 50, " Press ENTER to continue...");
  // read_key does not wait: it gives an empty string when no key is there, so the loop polls. Keys
  // other than ENTER are taken and dropped.
  while (con.read_key() != console::key::enter) {
  }

  // The prompt line left background 1 in force. Black is set before clearing so that the next
  // screen does not start out on the prompt's background.
  con.set_colour(3, 0);
  con.clear_screen();
}

}  // namespace tutorial

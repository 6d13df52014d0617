// Section 1 from its title to the choice between the main menu and section 2.
// The drawn lesson runs with F2 off, so the trainee cannot leave it half drawn.
#include "tutorial/section1.h"

#include "shared/screen_text.h"
#include "tutorial/screens.h"

namespace tutorial {
namespace {

// Rows 1-23 turn grey, then the drawn lesson, the curtains, and back to text mode.
void drawn_lesson(console::Console& con) {
  con.clear_screen();
  con.set_colour(5, 7);
  for (int row = 1; row <= 23; ++row) con.print_line(shared::repeated(" ", 80));
  con.disable_function_key(2);
  run_dcp_acu_lesson(con);
  curtain_wipe(con);
  con.enable_function_key(2);
  con.clear_screen();
  con.set_screen_mode(0);
  con.clear_screen();
  con.clear_screen();
}

}  // namespace

void run_section1(console::Console& con) {
  con.mark_section_begun(1);
  // The curtains leave the window at rows 1-25; a second run starts as the first did.
  con.set_text_window(1, 24);
  section1::title_slide(con);
  section1::name_screen(con);
  section1::what_vesk_does(con);
  section1::measures_screen(con);
  section1::sensor_offer(con);
  drawn_lesson(con);
  section1::peripherals_screen(con);
  section1::oid_screen(con);
  section1::close_of_section(con);
}

}  // namespace tutorial

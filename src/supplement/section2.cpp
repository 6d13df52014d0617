// Section 2: the OID and its keyboard, the one-minute screen, signing on.
#include "supplement/section2.h"

#include "shared/one_minute_screen.h"
#include "supplement/section2_lessons.h"

namespace supplement {

void run_section2(console::Console& con) {
  show_oid_introduction(con);
  // F2 (back to the main menu) stays off for the whole keypads lesson.
  con.disable_function_key(2);
  run_keypads_lesson(con);
  con.clear_screen();
  con.enable_function_key(2);
  shared::draw_one_minute_screen(con);
  run_one_minute_tour(con);
  run_sign_on(con);
  run_signed_on_close(con);
}

}  // namespace supplement

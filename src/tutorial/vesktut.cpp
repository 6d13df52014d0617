// VESKTUT's start-up: traps, error trap, display check, palette, the sibling's
// path, the version screen, the keyboard flags, then the opening screens or,
// when VESKSUP handed the trainee back, the main menu.
#include "tutorial/vesktut.h"

#include "shared/closing_screen.h"
#include "shared/exits.h"
#include "shared/prompts.h"
#include "tutorial/screens.h"

namespace tutorial {
namespace {

// Ends the program itself, so `run_vesktut` needs no way out after the call and none of the later
// start-up steps take place.
[[noreturn]] void version_screen(console::Console& con) {
  con.clear_screen();
  for (const char* line :
       {"VESKTUT v2.6 Revision 1", "Computer based tutorial for VESK", "",
        "Written for the observers who keep the weather watch,",
        "and rebuilt so it runs on the computers they use today.", "", "Thank you for your support...."})
    con.print_line(line);
  con.end_program(0);
}

// The handlers keep `con` by reference, so it must outlive them.
void install_traps(console::Console& con) {
  con.on_function_key(console::trap_f11, [&con] { audible_alarm_key(con); });
  con.enable_function_key(console::trap_f11);
  con.on_function_key(10, [&con] { shared::quick_exit(con); });
  con.enable_function_key(10);
  con.on_function_key(7, [&con] { shared::closing_screen(con); });
  con.enable_function_key(7);
  // F2 throws instead of calling the menu, so the interrupted screen is unwound first and does not
  // stay on the stack beneath it. `drawn_lesson` switches this key off while it draws.
  con.on_function_key(2, [&con] {
    con.pause(1);
    throw console::LeaveTo{[&con] { main_menu(con); }};
  });
  con.enable_function_key(2);
}

}  // namespace

int run_vesktut(console::Console& con, const std::vector<std::string>& args) {
  return con.run([&] {
    install_traps(con);
    con.mouse_reset();
    con.show_cursor(false);
    // Set before the mode changes, so that an error raised by them already has its handler.
    con.on_error([&con] { shared::error_screen(con); });
    con.set_screen_mode(9);
    con.set_screen_mode(0);
    shared::set_start_palette(con);
    shared::set_program_paths(con, supplement_program);
    if (shared::asks_for_version(args)) version_screen(con);
    shared::keyboard_flags_on(con);
    // Section number 1 skips the opening screens; any other value shows them in this order.
    if (con.shared().section_number != 1) {
      title_screen(con);
      about_screen(con);
      notes_screen(con);
    }
    // The menu never returns, so nothing placed after it would run.
    main_menu(con);
  });
}

}  // namespace tutorial

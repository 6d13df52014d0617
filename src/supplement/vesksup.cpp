// VESKSUP: start-up, dispatch on the section number and the way back.
//
// VESKTUT starts this program with the section number set to the section the
// trainee chose (2, 3 or 4). Every other number, and a start by hand, goes
// straight back to VESKTUT; so do "M" at the end of a section and F2 anywhere,
// with the section number set to 1 so that VESKTUT opens on its main menu.
#include "supplement/vesksup.h"

#include "shared/closing_screen.h"
#include "shared/exits.h"
#include "supplement/section2.h"
#include "supplement/section3/section3.h"
#include "supplement/section4/section4.h"

namespace supplement {

namespace {

[[noreturn]] void back_to_main_menu(console::Console& con) {
  con.shared().section_number = 1;
  con.chain_to(con.shared().other_program_path);
}

// A section that ever came back: one second (or a key), then VESKTUT's main menu.
[[noreturn]] void pause_then_main_menu(console::Console& con) {
  con.pause(1);
  back_to_main_menu(con);
}

void install_traps(console::Console& con) {
  con.on_function_key(10, [&con] { shared::quick_exit(con); });
  con.enable_function_key(10);
  con.on_function_key(7, [&con] { shared::closing_screen(con); });
  con.enable_function_key(7);
  // F2: one second (or a key), then the screen that runs is left (the closing screen puts
  // back what it changed) and VESKTUT's main menu follows.
  con.on_function_key(2, [&con] {
    con.pause(1);
    throw console::LeaveTo{[&con] { back_to_main_menu(con); }};
  });
  con.enable_function_key(2);
}

void start(console::Console& con) {
  install_traps(con);
  con.mouse_reset();
  con.on_error([&con] { shared::error_screen(con); });
  shared::set_start_palette(con);
  shared::set_program_paths(con, tutorial_program);

  // Started by hand (section number 0, with or without a command line) or with any
  // number but 2-4: straight back to VESKTUT, which opens as the number says.
  const int section = con.shared().section_number;
  if (section < 2 || section > 4) con.chain_to(con.shared().other_program_path);
  run_section(con, section);
  pause_then_main_menu(con);
}

}  // namespace

int run_vesksup(console::Console& con, const std::vector<std::string>&) {
  return con.run([&] { start(con); });
}

void run_section(console::Console& con, int section) {
  if (section < 2 || section > 4) con.raise_error(console::error::internal);
  con.mark_section_begun(section);
  if (section == 2) run_section2(con);
  if (section == 3) section3_main(con);
  if (section == 4) run_section4(con);
}

}  // namespace supplement

/*
 * Sets up the palette and the shared paths at start-up, and ends the program on request or after
 * an error. Both ways out switch to screen mode 0 before writing their text and finish through
 * end_program, with 0 for a requested exit and 1 for an error.
 */
#include "shared/exits.h"

#include "shared/prompts.h"

namespace shared {

void set_start_palette(console::Console& con) {
  con.set_palette(4, 44);
  con.set_palette(5, 45);
  con.set_palette(6, 38);
  con.set_palette(8, 31);
}

// The directory and other_program are joined as they stand, so any separator has to be part of one
// of them.
void set_program_paths(console::Console& con, const std::string& other_program) {
  auto& values = con.shared();
  values.program_directory = con.device().program_directory();
  values.other_program_path = values.program_directory + other_program;
}

void quick_exit(console::Console& con) {
  con.clear_screen();
  keyboard_flags_off(con);
  con.clear_screen();
  con.set_screen_mode(0);
  con.set_colour(15, 0);
  con.clear_screen();
  con.locate(12, 30);
  con.print_line("Leaving Program...");
  con.pause(3);
  con.clear_screen();
  con.end_program(0);
}

void error_screen(console::Console& con) {
  // The trap can fire in the middle of a screen, so viewport and text window are reset before the
  // message is placed.
  con.reset_viewport();
  con.clear_screen();
  con.reset_text_window();
  con.set_screen_mode(0);
  if (con.error_number() == console::error::illegal_function_call) {
    con.set_colour(13, 0);
    con.locate(8, 5);
    con.print_line("Sorry, but this program doesn't seem to work with your computer.");
    con.locate(10, 5);
    con.print_line("This program requires EGA or better graphics capability.");
    con.pause(1);
    con.locate(13, 5);
    con.print_line("Press any key to continue");
    while (con.read_key().empty()) {
    }
    con.pause(2);
    con.clear_screen();
    con.end_program(1);
  }
  con.clear_screen();
  con.locate(2, 2);
  con.print_text("Unexpected Error.  Error Number: ");
  con.print_line(console::number_text(con.error_number()));
  con.locate(3, 2);
  con.print_line("Returning to System");
  con.pause(3);
  con.end_program(1);
}

// The whole argument is searched, so "x/?y" counts too; an empty list gives false.
bool asks_for_version(const std::vector<std::string>& args) {
  for (const auto& arg : args)
    if (arg.find("/?") != std::string::npos) return true;
  return false;
}

}  // namespace shared

// The lessons section 2 runs, in the order run_section2 calls them.
#pragma once

#include "console/console.h"

namespace supplement {

// The title picture of the terminal (rows 4-14) and the text on what the OID is.
void show_oid_introduction(console::Console& con);
void draw_oid_title_picture(console::Console& con);

// The OID keyboard drawn in graphics mode and its four groups of keys; ends in
// text mode with a cleared screen and the text window at rows 1-25.
void run_keypads_lesson(console::Console& con);
// The parts of the keyboard drawing, in the current foreground colour.
void draw_keyboard_frame(console::Console& con);
void draw_function_keypad(console::Console& con);
void draw_main_keypad(console::Console& con);
void draw_editing_keypad(console::Console& con);
void draw_auxiliary_keypad(console::Console& con);

// The walk through the parts of the one-minute screen, on the screen as drawn.
void run_one_minute_tour(console::Console& con);

// SIGN, the warning banner, the initials and the password, and the user list.
void run_sign_on(console::Console& con);
// Returns only after an accepted password.
void run_password_entry(console::Console& con);

// The signed-on menu, what signing on changed, the keys PRINT, EXIT, BACK and
// ABORT, and the closing choice between the main menu and section 3.
void run_signed_on_close(console::Console& con);

}  // namespace supplement

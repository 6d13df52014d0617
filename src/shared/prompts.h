// Keyboard state and the prompt routines every lesson uses.
#pragma once

#include "console/console.h"

namespace shared {

void keyboard_flags_on(console::Console& con);   // Insert, Caps Lock and Num Lock on
void keyboard_flags_off(console::Console& con);  // Insert on, the locks off
// The "<ENTER>" prompt in its placements (kinds 0, 1, 3-8; any other kind does nothing).
void enter_prompt(console::Console& con, int kind);
void error_click(console::Console& con);
// Blanks columns 2-58 of rows 18-23, the work area of the one-minute screen.
void clear_work_area(console::Console& con);

}  // namespace shared

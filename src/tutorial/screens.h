// VESKTUT's opening screens and its main menu.
#pragma once

#include "console/console.h"

namespace tutorial {

void title_screen(console::Console& con);  // returns on the space bar
void about_screen(console::Console& con);
void notes_screen(console::Console& con);
// Never returns: every way out hands over to VESKSUP or ends the program.
[[noreturn]] void main_menu(console::Console& con);
// F11 during the title screen: the audible-alarm message.
void audible_alarm_key(console::Console& con);

// Section 1, the system overview lessons; ends in the main menu or the hand-over to section 2.
void run_section1(console::Console& con);

}  // namespace tutorial

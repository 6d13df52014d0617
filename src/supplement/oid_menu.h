// The simulated terminal's 3x3 menu grid and the ways a lesson waits for the trainee.
//
// The grid's cells sit at columns 60, 67 and 74 of rows 19, 21 and 23 and answer
// the numeric keypad in its own layout (7 8 9 / 4 5 6 / 1 2 3). The menu has no
// state beyond what the screen shows.
#pragma once

#include <functional>
#include <string_view>

#include "console/console.h"

namespace supplement {

enum class Menu {
  one_minute_not_signed_on,
  one_minute_signed_on,
  generate_observation,
  observation_edit,
  remarks_edit,
  commands_section3,
  commands_section4,
  commands_observation,
  review,
  sensor,
  sensor_status_page,
  auxiliary,
  site,
  review_observation,
  review_five_minutes,
  review_two_hours_first,
  review_two_hours_paging,
  phone,
  phone_choose_terminal,
  phone_calling,
};

// What a wait does on every pass before it reads a key; empty = no clock refresh.
using ClockRefresh = std::function<void(console::Console&)>;
// Colour 14 on 0 and the clock line on row 2.
ClockRefresh standard_clock();

void show_menu(console::Console& con, Menu menu);
void highlight_cell(console::Console& con, char key, bool blinking);
void unhighlight_cell(console::Console& con, char key);
// Waits for menu key `key` ('1'-'9', or '\r' for <ENTER>); other keys are ignored.
void wait_for_keypad_key(console::Console& con, char key, const ClockRefresh& clock = standard_clock());
void any_key_wait(console::Console& con, const ClockRefresh& clock = standard_clock());
// Waits for one of the upper-case `letters`, refreshing the clock line. "M" goes back
// to the main menu at once (return_to_main_menu); any other letter is returned.
char choice_prompt(console::Console& con, std::string_view letters);
// "M" at the end of a section: colour 15 on 0, clear, section number 1, back to VESKTUT.
[[noreturn]] void return_to_main_menu(console::Console& con);

}  // namespace supplement

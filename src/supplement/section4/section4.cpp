// Section 4: manual mode, report processing, the auxiliary and review menus,
// five-minute observations and archives, and the phone.
//
// The section is one straight run of screens on its own one-minute screen. The
// longer lessons live in files of their own; this file holds the steps between
// them and the closing choice between VESKTUT's main menu and the end.
#include "supplement/section4/section4.h"

#include "shared/closing_screen.h"
#include "shared/prompts.h"
#include "supplement/oid_menu.h"
#include "supplement/section4/lessons.h"
#include "supplement/section4/section4_screen.h"

namespace supplement {

namespace {

using section4::blanks_at;
using section4::dots;
using section4::say;
using section4::say_lines;
using section4::SectionState;

// Rows 2-12 are blanked in background 1 to form a panel, and the text after that changes only the
// foreground, so it keeps the panel's background.
void introduction(console::Console& con) {
  con.set_colour(15, 0);
  con.clear_screen();
  con.set_colour(0, 1);
  for (int row = 2; row <= 12; ++row) blanks_at(con, row, 1, 76);
  say(con, 3, 5, {{13, "This section will examine:"}});
  con.pause(1);
  con.set_colour(11);
  constexpr std::string_view items[] = {
      "1) More information on sensors in manual mode,",
      "2) How to turn report processing on and off,",
      "3) The Auxiliary menu,",
      "4) Reviewing site and system data,",
      "5) Reviewing and archiving sensor data and observations.",
      "6) Using the PHONE feature",
  };
  int row = 5;
  for (const std::string_view item : items) {
    con.locate(row, 10);
    con.print_line(item);
    // The test sees the row just printed, before the increment: rows 5 to 9 are each followed by a
    // pause, while row 10, the sixth item, leads straight to the prompt. Another item would move
    // the last row to 11 and need the limit moved with it.
    if (row++ < 10) con.pause(2);
  }
  shared::enter_prompt(con, 0);
}

// Shows four texts below the fields of the section's one-minute screen. The first fills rows
// 16-23, exactly what clear_lesson_rows erases while first_lesson_row has its starting value of
// 16. The last stays up while the REVUE key is awaited, and review_and_sensor_menus erases it.
void manual_mode(console::Console& con, const SectionState& state) {
  con.set_colour(15, 0);
  con.clear_screen();
  section4::draw_section4_screen(con);
  say_lines(
      con, 16, 3, 14,
      {"Recall that the asterisk to the left of the sky field",
       "means the sensor is in manual mode. When you edit data",
       "on the one-minute screen, the system begins using the",
       "parameters you enter, instead of the sensor data.  The",
       "system still stores and processes the VESK sensor data", "through the algorithm which creates the one-minute",
       "algorithm output, but does not display the processed", "report on the one-minute screen."});
  section4::enter_on_border(con);
  section4::clear_lesson_rows(con, state);

  say_lines(
      con, 16, 3, 13,
      {"The sensor will remain in manual mode until immediately",
       "after the next hourly report is transmitted, at which", "point it will revert back to automatic mode.  The",
       "exceptions to this are the Present Weather field (the",
       "precipitation identification sensor), the Runway Visual ",
       "Range (RVR) field and the Tower Visibility field."});
  con.pause(4);
  section4::enter_on_border(con);
  section4::clear_lesson_rows(con, state);

  say_lines(
      con, 18, 3, 11,
      {"The precipitation identification sensor, and its ", "Obscuration Software (i.e., Present Weather Field) and  ",
       "the RVR field can be returned to automatic mode by using"});
  say(con, 21, 3, {{11, "the "}, {15, "RESET "}, {11, "function from the "}, {15, "EDIT "}, {11, "screen."}});
  con.pause(4);
  section4::enter_on_border(con);
  section4::clear_lesson_rows(con, state);

  // Seventy-two columns from column 3 reach column 74, so this also empties the part of row 16
  // beyond column 58, where clear_lesson_rows stops.
  blanks_at(con, 16, 3, 72);
  say_lines(con, 16, 3, 12,
            {"We concluded in the last section that the ceilometer was",
             "apparently faulty, since it was reporting a ceiling of ",
             "300 feet.  We then, accordingly, edited the sky field on",
             "the one-minute screen.  Now we should turn the report", "processing off, for the faulty sensor."});
  con.pause(4);
  say(con, 22, 15, {{14, "Press the "}, {15, "REVUE "}, {14, "key to continue"}, dots(14)});
  wait_for_keypad_key(con, '4');
}

// Goes from the Review menu to the Sensor menu, waiting for the key that each text names: 5 for
// SENSR, then 8 for STAT. STAT has been pressed on return, so show_sensor_status_lesson can draw
// its page at once.
void review_and_sensor_menus(console::Console& con, const SectionState& state) {
  // This goes first because it sets white on black; clear_upper_panel sets no colours and blanks
  // in those it finds.
  section4::clear_lesson_rows(con, state);
  section4::clear_upper_panel(con);
  show_menu(con, Menu::review);
  say(con, 18, 3, {{13, "We will discuss some of the other features on this menu"}});
  say(con, 19, 3, {{13, "later, but for now, just press the "}, {15, "SENSR "}, {13, "key"}, dots(13)});
  wait_for_keypad_key(con, '5');

  section4::clear_lesson_rows(con, state);
  show_menu(con, Menu::sensor);
  say(con, 5, 3, {{10, "This is the Sensor menu screen.  We'll go to the status page in"}});
  say(con, 6, 3, {{10, "in a bit, by pressing the "}, {15, "STAT "}, {10, "key.  The other two menu choices "}});
  say(con, 7, 3, {{10, "allow us to examine current and recent sensor data."}});
  say(con, 10, 3, {{14, "The "}, {15, "DATA "}, {14, "key displays the current one-minute sensor data"}});
  say(con, 11, 3, {{14, "which will be used in the algorithm processing."}});
  say(con, 13, 3, {{14, "The "}, {15, "12-HR "}, {14, "key displays the one-minute archived sensor "}});
  say_lines(con, 14, 3, 14,
            {"data for the past 12 hours.  This data is the data as it",
             "is received at the ACU from the DCP, before it has been", "processed."});
  con.set_palette(9, 59);
  con.set_colour(9);
  con.locate(18, 10);
  con.pause(1);
  say(con, 18, 10, {{9, "Now press the "}, {15, "STAT "}, {9, "key"}, dots(9)});
  wait_for_keypad_key(con, '8');
}

// Expects what show_sensor_status_lesson leaves: the one-minute screen with an empty text area and
// first_lesson_row at 15. AUX opens the menu, MAN the list of sensors in manual mode, and ABORT
// brings the one-minute screen back. The closing wait for REVUE prepares review_lessons, which
// shows the Review menu without asking for a key.
void auxiliary_menu(console::Console& con, const SectionState& state) {
  say(con, 16, 3, {{14, "The "}, {15, "AUX"}, {14, " key in the bottom right hand corner is an easy"}});
  say_lines(con, 17, 3, 14,
            {"way to determine which sensors are in manual mode, as",
             "well as examine some other parameters of the system."});
  say(con, 20, 3, {{14, "Press the "}, {15, "AUX"}, {14, " key"}, dots(14)});
  wait_for_keypad_key(con, '3');

  section4::clear_lesson_rows(con, state);
  show_menu(con, Menu::auxiliary);
  con.pause(1);
  say(con, 16, 3, {{13, "This is the Auxiliary menu.  From here you may examine"}});
  say(con, 17, 3, {{13, "miscellaneous weather parameters ("}, {15, "WX"}, {13, "); which sensors are"}});
  say(con, 18, 3, {{13, "in manual mode ("}, {15, "MAN"}, {13, "); and users currently signed on to"}});
  say(con, 19, 3, {{13, "the system ("}, {15, "USERS"}, {13, ")."}});
  say(con, 21, 3, {{13, "To see which sensors are in manual mode, press the "}, {15, "MAN"}});
  say(con, 22, 3, {{13, "key"}, dots(13)});
  wait_for_keypad_key(con, '9');

  section4::clear_lesson_rows(con, state);
  say_lines(con, 17, 2, 15, {"SENSORS IN MANUAL MODE:", "CEILOMETER(S)"});
  say_lines(
      con, 19, 3, 11,
      {"          This tells us the ceilometer is in manual mode",
       "          because we have edited the Sky Condition field",
       "         Any other sensors which have been placed in", "        manual mode would be listed here as well."});
  say(con, 23, 3, {{11, "     To return to the one-minute screen, press "}, {15, "ABORT"}, dots(11)});
  wait_for_keypad_key(con, '6');

  section4::clear_upper_panel(con);
  section4::draw_section4_screen(con);
  con.set_colour(11);
  con.pause(1);
  say(con, 17, 3, {{11, "Now press the "}, {15, "REVUE "}, {11, "key once again to examine some of"}});
  say(con, 18, 3, {{11, "the other review features, as well as how to archive "}});
  say(con, 19, 3, {{11, "data for your own use"}, dots(11)});
  wait_for_keypad_key(con, '4');
}

// Empties the upper panel and the text area before the Review menu goes up, then hands over to
// run_review_lessons. That call gets only the console, so first_lesson_row is still 15 when phone
// runs.
void review_lessons(console::Console& con, const SectionState& state) {
  section4::clear_upper_panel(con);
  section4::clear_lesson_rows(con, state);
  show_menu(con, Menu::review);
  section4::run_review_lessons(con);
}

// A keypad digit takes its meaning from the menu on screen: 4 is REVUE on the one-minute screen
// but PHONE on the command menu, and 9 is MAN on the Auxiliary menu but CMD here. Each menu
// therefore has to be shown before the wait that goes with it.
void phone(console::Console& con, const SectionState& state) {
  section4::draw_section4_screen(con);
  say(con, 17, 3, {{11, "Before we exit the program, we should briefly examine"}});
  say(con, 18, 3, {{11, "the useful Phone feature of VESK.  Press the "}, {15, "CMD"}, {11, " key"}, dots(11)});
  wait_for_keypad_key(con, '9');

  section4::clear_upper_panel(con);
  section4::clear_lesson_rows(con, state);
  show_menu(con, Menu::commands_section4);
  say(con, 19, 10, {{11, "Now press the "}, {15, "PHONE"}, {11, " key"}, dots(11)});
  wait_for_keypad_key(con, '4');

  section4::clear_upper_panel(con);
  section4::clear_lesson_rows(con, state);
  section4::run_phone_lesson(con);

  section4::clear_upper_panel(con);
  section4::draw_section4_screen(con);
  con.pause(1);
}

[[noreturn]] void closing_choice(console::Console& con) {
  con.set_colour(15, 1);
  for (int row = 15; row <= 23; ++row) blanks_at(con, row, 2, 57);
  say_lines(con, 15, 3, 15,
            {"This concludes the final section of this VESK tutorial. ",
             "You should now have a good understanding of VESK system ",
             "processes, how to enter and edit observations, and how  ",
             "to manuever through the menu system.                    ",
             "Press:                                                  ",
             "          (M) if you wish to review any of the other    ",
             "              sections again, or                        ",
             "          (E) to end the program                        "});
  con.mark_section_done(4);
  if (choice_prompt(con, "ME") == 'M') return_to_main_menu(con);
  con.clear_screen();
  shared::closing_screen(con, shared::ClosingCredits::two);
}

}  // namespace

// The order of the steps matters, since one often ends on the key whose screen the next one draws:
// manual_mode waits for REVUE, and the Review menu follows. They share one SectionState, which
// only show_sensor_status_lesson can change. Its first_lesson_row is 16 before that call and 15
// after it, so moving a step across the call changes which rows the step erases. Control does not
// come back from closing_choice.
void run_section4(console::Console& con) {
  SectionState state;
  introduction(con);
  manual_mode(con, state);
  review_and_sensor_menus(con, state);
  section4::show_sensor_status_lesson(con, state);
  auxiliary_menu(con, state);
  review_lessons(con, state);
  phone(con, state);
  closing_choice(con);
}

}  // namespace supplement

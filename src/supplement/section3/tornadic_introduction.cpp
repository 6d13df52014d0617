// The screens around the tornadic SPECI lesson: the notes on tornadic reports,
// the introduction of the GENERATE OBS menu on the signed-on one-minute screen,
// and the closing texts that lead on to the non-tornadic SPECIs.
#include "shared/prompts.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"

namespace supplement::section3 {

using namespace colour;

// A page to be read, with no keypad practice. Its sixteen lines run from row 5 to row 20.
void tornadic_notes_screen(console::Console& con) {
  con.clear_screen();
  text_at(con, 3, 2, "A few notes on VESK, SPECI Reports and METAR", white);
  lines_at(
      con, 5, 7, yellow,
      {"VESK allows the user to separate reports which contain tornadic",
       "information, from other reports which do not, by allowing the user",
       "quickly transmit such SPECIs through the auxiliary keypad.  This ", "will be demonstrated in this section.", "",
       "By \"tornadic information\", we are referring to the observation of a", "tornado, funnel cloud or waterspout.",
       "", "Note that while any one of these events is in progress, none of the", "other two types may be selected.",
       "", "Also, Tornadic SPECIs must be generated in pairs...the first will",
       "contain the beginning time of the event, and the second will contain",
       "the ending time of the event.  Lastly, if a Tornadic SPECI has been",
       "issued, and then the Tornadic remarks are edited or augmented, then", "another SPECI will be issued."});
  // The palette change outlives this page: red keeps this value until generate_obs_introduction
  // sets another.
  con.set_palette(red, 37);
  con.pause(5);
  shared::enter_prompt(con, 0);
}

// Explains the GENERATE OBS menu and ends on a request it does not wait for. The answer is read by
// choose_event in tornadic_speci_lesson, so that lesson has to come next, with this menu still on
// the screen.
void generate_obs_introduction(console::Console& con, const ReportState& state) {
  redraw_one_minute_screen(con, state);
  con.set_colour(yellow, black);
  // These three lines have to follow the redraw of the one-minute screen, which would otherwise
  // draw over them.
  shared::write_at(con, 20, 4, "PRECIP IDENT DATA AVAILABLE");
  shared::write_at(con, 21, 4, "ZR DATA AVAILABLE");
  shared::write_at(con, 22, 4, "TSTM DATA AVAILABLE");
  con.set_palette(red, 60);  // red shows as light red for the rest of the section

  shared::pieces_at(con, 17, 3,
                    {{"To generate a SPECI, press the ", light_red, black},
                     {"GEN", white},
                     {"erate ", light_red},
                     {"OB", white},
                     {"servation key", light_red}});
  request_at(con, 18, 3, {{"on the Auxiliary keypad", light_red, black}}, light_red);
  wait_for_keypad_key(con, '8');

  // Only the request goes. The data lines on rows 20 to 22 stay until the menu text covers them.
  blanks_at(con, 17, 2, 56);
  blanks_at(con, 18, 2, 56);
  con.pause(2);
  show_menu(con, Menu::generate_observation);

  lines_at(con, 17, 3, light_magenta,
           {"           This is the Generate Observation menu ───┐",
            "                                                    │ ",
            "                                                    └─>"});
  // Shares row 19 with the tip of the arrow and so must come after it. The sentence fills columns
  // 3 to 50 and the arrow starts at column 55, so a text more than four characters longer would
  // cut into it.
  shared::pieces_at(con, 19, 3,
                    {{"Notice the", light_magenta},
                     {" TRNDO  WTRSP ", white},
                     {"and ", light_magenta},
                     {"FUNNL", white},
                     {" commands.  Use", light_magenta}});
  // Rows 20 to 22 are not blanked first because each new text is wide enough to hide the data line
  // under it. On row 21, for example, the new text fills columns 3 to 21 and the old one 4 to 20.
  // Shortening these texts would leave remnants.
  text_at(con, 20, 3, "these commands to issue Tornadic SPECIs for:", light_magenta);
  shared::pieces_at(con, 21, 3, {{"  Tornadoes (", light_magenta}, {"TRNDO", white}, {")", light_magenta}});
  shared::pieces_at(con, 22, 3, {{"    Waterspouts (", light_magenta}, {"WTRSP", white}, {")", light_magenta}});
  shared::pieces_at(con, 23, 3, {{"      Funnel Clouds (", light_magenta}, {"FUNNL", white}, {")", light_magenta}});
  con.pause(4);
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  shared::pieces_at(
      con, 17, 3,
      {{"The ", cyan, black}, {"SPEC ", white}, {"key in the bottom", cyan}, {" right-hand corner of this  ", cyan}});
  lines_at(con, 18, 3, cyan, {"screen is used to generate a SPECI report.  We will", "discuss this shortly."});
  shared::pieces_at(
      con, 21, 3, {{"The ", cyan}, {"EDIT ", white}, {"key is used to edit", cyan}, {" the parameters on the", cyan}});
  lines_at(con, 22, 3, cyan,
           {"one-minute screen.  It is only available when a SPECI is",
            "generated.  Editing will also be discussed later."});
  con.pause(2);
  shared::enter_prompt(con, 1);

  // Row 17 is blanked apart from clear_work_area, as the other pages do before they write on it
  // again.
  blanks_at(con, 17, 3, 57);
  shared::clear_work_area(con);
  shared::pieces_at(con, 17, 3,
                    {{"The ", light_green, black},
                     {"REM ", white},
                     {"key, in the center,", light_green},
                     {" allows you to edit the", light_green}});
  lines_at(con, 18, 3, light_green,
           {"remarks field of a SPECI report.  It is only available ",
            "if a SPECI or tornadic SPECI is being generated.       "});
  con.pause(3);

  text_at(con, 21, 3, "Now, press any one of the three Special Criteria keys ", light_red);
  request_at(con, 22, 3,
             {{"from the menu (", light_red},
              {"TRNDO, WTRSP", white},
              {" or ", light_red},
              {"FUNNL", white},
              {")", light_red}},
             light_red);
  con.pause(2);  // a key pressed now is read by the lesson
}

// Follows the ending SPECI, whose transmitting message is still flashing on row 2. The message
// stays during the first page and is removed before the second.
void tornadic_closing_texts(console::Console& con) {
  lines_at(con, 18, 3, light_green,
           {"Good job!  That is all there is to issuing Tornadic     ",
            "SPECIs with VESK.  It only takes a matter of seconds and",
            "you are now free to perform other duties.               "});
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  con.set_colour(yellow, black);
  // The message is exactly 24 characters long, from column 27, so a longer one would need more
  // blanks here.
  blanks_at(con, 2, 27, 24);  // TRANSMITTING OBSERVATION goes
  lines_at(con, 18, 3, yellow,
           {"The SPECI remarks will remain in the remarks section    ",
            "until immediately after the next hour's METAR report has",
            "been transmitted.  Please note that the hourly METAR    ",
            "report will contain the remarks.                        "});
  con.set_colour(white, black);
  con.pause(3);
  // Added below the four lines on rows 18 to 21, which stay readable. Unlike the page before, this
  // one goes on at any key, and the screen is then left empty.
  lines_at(con, 22, 3, white, {"Press any key for a discussion on non-tornadic SPECI", "reports..."});
  any_key_wait(con);
  con.clear_screen();
}

}  // namespace supplement::section3

// The manual SPECI (GENOB, SPEC, ABORT) and the system-generated ceiling SPECI,
// which the trainee cancels through the COMMANDS and COMMANDS-OBS menus with a
// Y/N confirmation before returning to the one-minute screen with EXIT.
#include "shared/prompts.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"

namespace supplement::section3 {

namespace {

using namespace colour;

// An empty refresh: a wait given this runs without redrawing the clock line, while waits that omit
// the argument take the declared default.
const ClockRefresh no_clock{};

// Walks one path through the keypad: 8 (GENOB), 3 (SPEC), 6 (ABORT). It takes no ReportState, so
// no report is composed or recorded, and the last steps put the signed-on menu back for the
// ceiling SPECI that follows.
void manual_speci(console::Console& con) {
  text_at(con, 16, 3, "To create a manual SPECI Report from the parameters", yellow);
  shared::pieces_at(con, 17, 3, {{"on the one-minute screen, press the ", yellow}, {"GENOB", white}});
  request_at(con, 18, 3, {{"key from the menu on the one-minute screen", yellow}}, yellow);
  wait_for_keypad_key(con, '8');

  show_menu(con, Menu::generate_observation);
  con.set_colour(yellow, black);
  // Only rows 16 and 17 need blanks. On row 18 the new request, 47 characters long, covers the 42
  // of the old one.
  blanks_at(con, 16, 3, 57);
  blanks_at(con, 17, 3, 57);
  request_at(con, 18, 3, {{"Now press the ", yellow}, {"SPEC ", white}, {"key to create a manual SPECI", yellow}},
             yellow);
  wait_for_keypad_key(con, '3');

  shared::clear_work_area(con);
  text_at(con, 16, 2, "SPECI GENERATION", white);
  con.pause(2);
  lines_at(con, 18, 3, yellow,
           {"VESK now prepares to generate a SPECI report based on", "the conditions on the one-minute screen."});
  shared::pieces_at(con, 21, 3,
                    {{"To transmit the report, you would use the ", yellow}, {"XMIT ", white}, {"key,", yellow}});
  shared::pieces_at(con, 22, 3, {{"or to cancel, you would use the ", yellow}, {"ABORT ", white}, {"key.", yellow}});
  con.pause(3);
  request_at(con, 23, 3,
             {{"Since we don't need to transmit, hit the ", light_magenta}, {"ABORT ", white}, {"key", light_magenta}},
             light_magenta);
  wait_for_keypad_key(con, '6', no_clock);

  shared::clear_work_area(con);
  show_signed_on_menu(con);
  blanks_at(con, 16, 2, 25);
  con.pause(2);
}

// Marks the pending SPECI in three places, each with its own colours: the flashing message, the
// sky field in yellow and the report in reverse video. cancel_the_speci and back_at_rest must undo
// all three.
void ceiling_speci_arrives(console::Console& con, const ReportState& state) {
  con.set_colour(red + blinking, black);
  shared::write_at(con, 2, 25, "*** SPECIAL PENDING ***");
  con.set_colour(yellow, black);
  shared::write_at(con, 4, 17, "OVC003     ");
  con.set_colour(black, white);
  show_report_rows(con, report_rows(ReportOccasion::ceiling_pending, state));
  // Goes over the report rows just drawn, so it has to follow them, and it shares their reverse
  // video. The column is worked out from report_line_1 because the ceiling's place shifts with the
  // text before it.
  shared::write_at(con, 13, ceiling_overprint_column(state.report_line_1), lowered_ceiling);

  text_at(con, 16, 3, "Well...would you look at that...", light_magenta);
  con.pause(3);
  lines_at(con, 18, 3, light_cyan,
           {"A ceiling is now being reported at 300 feet.  Since   ",
            "this is below the threshhold value specified for this  ", "site, a SPECI is being generated.", "",
            "Let us examine how to cancel or transmit this SPECI   "});
  request_at(con, 23, 3, {{"report early.  Press the ", light_cyan}, {"CMD", white}, {" key", light_cyan}}, light_cyan);
  wait_for_keypad_key(con, '9', no_clock);
}

// Leads through two menus, OBS (7) and then CNCL (4). COR and XMIT are explained but not
// practised: the last wait takes CNCL alone, so the lesson can only go on to cancel_the_speci.
void commands_menus(console::Console& con) {
  con.set_colour(white, black);
  blanks_at(con, 16, 3, 40);
  shared::clear_work_area(con);
  show_menu(con, Menu::commands_section3);
  con.set_colour(light_red);
  con.pause(2);
  shared::pieces_at(
      con, 19, 3, {{"  (The ", light_red}, {"PHONE", white}, {" command will be discussed in Section 4)", light_red}});
  request_at(con, 18, 3, {{"Now press the ", light_red}, {"OBS ", white}, {"key", light_red}}, light_red);
  wait_for_keypad_key(con, '7');

  shared::clear_work_area(con);
  show_menu(con, Menu::commands_observation);
  con.pause(3);
  lines_at(con, 15, 3, light_magenta,
           {"This is the Command Observations menu.  From here you have",
            "three options that control the transmission of the", "report: "});
  con.pause(3);
  shared::pieces_at(con, 18, 3, {{"COR ", white}, {" - To correct the last transmitted report,", yellow}});
  shared::line_at(con, 19, 10, "whether it was a METAR or SPECI");
  con.pause(4);
  shared::pieces_at(con, 21, 3, {{"CNCL ", white}, {"- To immediately cancel the pending system", yellow}});
  shared::pieces_at(con, 22, 10, {{"generated ", yellow}, {"SPECI ", light_red}, {"report, or", yellow}});
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  shared::pieces_at(con, 18, 3, {{"XMIT ", white}, {"- To immediately transmit the pending system", yellow}});
  shared::line_at(con, 19, 10, "generated SPECI report.");
  con.pause(4);
  shared::pieces_at(con, 22, 15, {{"Press the ", light_red}, {"CNCL ", white}, {"key to continue.", light_red}});
  wait_for_keypad_key(con, '4', no_clock);
}

// Nothing is read back from confirmation_prompt, so the cancelled state is drawn as soon as it
// returns. The highlight on cell 4 spans the whole question and is removed only after the answer.
void cancel_the_speci(console::Console& con) {
  shared::clear_work_area(con);
  blanks_at(con, 15, 3, 58);
  blanks_at(con, 16, 3, 56);
  blanks_at(con, 17, 3, 20);
  highlight_cell(con, '4', false);
  con.pause(1);

  lines_at(con, 15, 3, yellow,
           {"VESK now asks you if you wish to cancel the pending system",
            "generated SPECI. If you answer YES, the SPECI will not be",
            "transmitted, but will be logged with the other transmitted"});
  shared::pieces_at(con, 18, 3,
                    {{"reports in the ", yellow}, {"REVUE-RPT-OBS", white}, {" file.  Go ahead and ", yellow}});
  shared::pieces_at(con, 19, 3,
                    {{"type ", yellow}, {"Y ", white}, {"at the prompt followed by ", yellow}, {" < ENTER > ", white}});
  confirmation_prompt(con, Confirmation::cancel);

  con.show_cursor(false);
  // The old message must be blanked before the new one is written. It starts at column 25 and the
  // new one at 28, so its leading asterisks in columns 25 to 27 would otherwise stay.
  con.set_colour(black, black);
  blanks_at(con, 2, 25, 24);  // SPECIAL PENDING goes
  con.set_colour(red + blinking, black);
  shared::write_at(con, 2, 28, "CANCELLED OBSERVATION");
  unhighlight_cell(con, '4');
  con.set_colour(yellow, black);
  blanks_at(con, 23, 3, 55);
  shared::clear_work_area(con);

  con.set_colour(yellow, black);
  // The longest line of the question is 58 characters, so 59 blanks cover it. Rows 15 and 16 get
  // no new text and would keep the question if they were skipped.
  for (int row = 15; row <= 17; ++row) blanks_at(con, row, 3, 59);
  lines_at(con, 17, 3, yellow,
           {"VESK has now cancelled the SPECI report.  Note the",
            "flashing message at the top of the screen indicating", "this. "});
  request_at(con, 21, 3, {{"To return to the one-minute screen, press ", yellow}, {"EXIT", white}}, yellow);
  // A key's meaning depends on the menu on display: 1 is EXIT here, but XMIT while a SPECI is
  // being generated.
  wait_for_keypad_key(con, '1');
}

// Removes what is left of the pending SPECI, then shows three pages of text. The state is only
// read: the occasion passed to report_rows selects what the report shows after the cancellation.
void back_at_rest(console::Console& con, const ReportState& state) {
  shared::clear_work_area(con);
  show_signed_on_menu(con);
  for (int row = 15; row <= 17; ++row) blanks_at(con, row, 3, 62);
  // This one setting serves both the sky field and the report rows, ending the yellow and the
  // reverse video together.
  con.set_colour(white, black);
  shared::write_at(con, 4, 17, "OVC003 ");  // the sky value keeps OVC003, now in normal colours
  show_report_rows(con, report_rows(ReportOccasion::ceiling_cancelled, state));
  con.pause(2);

  lines_at(con, 17, 3, light_cyan,
           {"VESK has now returned us to the one-minute screen.  The ",
            "flashing message at the top of the screen indicates that",
            "the report was cancelled.  The highlighted sky condition",
            "parameter returns to normal color, and the SPECI that",
            "VESK had generated reverts back to the last transmitted", "report, which in our case was the SPECI."});
  shared::enter_prompt(con, 1);
  shared::clear_work_area(con);

  // The message stays up during the first page because that page points to it. It fills columns 28
  // to 48, within the 23 blanks.
  blanks_at(con, 2, 28, 23);  // CANCELLED OBSERVATION goes
  text_at(con, 17, 3, "IMPORTANT NOTE:                                         ", white);
  lines_at(con, 18, 3, yellow,
           {" When you cancel a system-generated SPECI report, VESK",
            " will soon regenerate another SPECI, unless data causing",
            " the SPECI is changed.  If, for some reason, you feel",
            " data VESK reports is unrepresentative, you must change",
            " the data to fit current conditions. This will place the",
            " sensor in manual mode (more on this to follow soon)."});
  shared::enter_prompt(con, 1);
  shared::clear_work_area(con);

  con.set_colour(white, black);
  blanks_at(con, 17, 2, 57);
  shared::lines_from(
      con, 18, 2,
      {"With hourly reports and system-generated SPECIs, you", "have a certain amount of time to edit the report or to",
       "add remarks.  This edit time is a maximum of five", "minutes, depending on your site configuration.  Let us",
       "discuss the editing procedure in more detail..."});
  shared::enter_prompt(con, 1);
  shared::clear_work_area(con);
}

}  // namespace

// The steps must run in this order, as each draws on the screen and menu the previous one left.
// Nothing here redraws the whole one-minute screen, so the caller must already have it on display
// with the signed-on menu. The state is const throughout: the lesson changes the display, not the
// reports.
void speci_cancel_lesson(console::Console& con, const ReportState& state) {
  manual_speci(con);
  ceiling_speci_arrives(con, state);
  commands_menus(con);
  cancel_the_speci(con);
  back_at_rest(con, state);
}

}  // namespace supplement::section3

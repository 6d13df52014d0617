// System-generated SPECIs: two pages on when the terminal issues SPECIs by
// itself, then a wind-shift SPECI that waits on the one-minute screen (flashing
// message, the wind in yellow, the SPECI in reverse video) and is withdrawn again.
#include "shared/prompts.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"

namespace supplement::section3 {

using namespace colour;

// Two full-screen pages under one title. They need no report state, and since the screen is
// cleared first they can follow any other screen.
void speci_reports_screens(console::Console& con) {
  con.clear_screen();
  text_at(con, 2, 2, "SPECI Reports", white);
  con.print_line();
  lines_at(con, 4, 5, light_red,
           {"Normally, VESK takes care of issuing SPECI reports for us.",
            "Since VESK is constantly monitoring the weather conditions, it knows",
            "when certain criteria are reached which will trigger a SPECI.", "",
            "Whenever predefined threshhold values are reached, VESK generates",
            "a SPECI report, based on the current conditions on the",
            "one-minute screen.  You may view these threshhold values on the"});
  // The row numbers are fixed by hand: seven lines from row 4 end on row 10, so this one goes on
  // 11. Adding a line above means moving every block below it.
  shared::pieces_at(con, 11, 5, {{"REVUE-SITE-CRIT ", white}, {"screen on your system. ", light_red}});
  lines_at(con, 13, 5, light_red,
           {"VESK will also generate SPECIs for wind shifts, squalls, hail, freezing",
            "rain or drizzle (beginning, ending, or changes in intensity),",
            "thunderstorms (beginning or ending) and Runway Visual Range (RVR) when",
            "criteria is met.  Note that freezing rain and lightning detection",
            "capabilities are available at required sites.  When either (or both) of",
            "these are detected by an observer, and entered into the Present Weather"});
  shared::pieces_at(con, 19, 5,
                    {{"field of VESK via the ", light_red},
                     {"GENOB-SPEC-EDIT", white},
                     {" keys, then VESK will generate a", light_red}});
  lines_at(con, 20, 5, light_red,
           {"SPECI upon exiting the edit screen.  In future VESK software loads, the",
            "beginning, ending, and changes in intensity of ice pellets will also", "cause a SPECI to be generated."});
  con.pause(5);
  shared::enter_prompt(con, 0);

  // Blanks just the body, rows 4 to 22, so that the title on row 2 also heads the second page.
  for (int row = 4; row <= 22; ++row) blanks_at(con, row, 2, 75);
  lines_at(con, 4, 7, light_red,
           {"With system-generated SPECIs, you may edit the fields on the",
            "one-minute screen, cancel the SPECI report, or transmit the report",
            "before the edit time expires.  You may also generate a manual SPECI",
            "using the current one-minute observation data."});
  con.pause(3);
  shared::enter_prompt(con, 0);
}

// The pending SPECI lives only in the local value speci and is never stored in state. That is why
// it can be withdrawn at the end simply by drawing the fields and report again from state.
void wind_shift_step(console::Console& con, const ReportState& state) {
  std::string hhmm;
  // Must come before wind_shift_speci: it fills hhmm with the GMT time just shown, and the report
  // is built with that time.
  clock_line_with_gmt(con, 2, hhmm);
  redraw_one_minute_screen(con, state);
  const WindShiftSpeci speci = wind_shift_speci(state, con.shared().tornadic_end_remark, hhmm);

  text_at(con, 10, 17, speci.remarks_field, white);
  con.set_colour(black, white);
  show_report_rows(con, wind_shift_pending_rows(speci));
  // Written after the report rows, which would otherwise cover it, and in the same reverse video.
  shared::write_at(con, 13, speci.shifted_wind_column, shifted_wind);
  con.set_colour(red + blinking, black);
  shared::write_at(con, 2, 25, " *** SPECIAL PENDING ***");
  // Sets the foreground alone, so the black background chosen for the flashing message carries
  // over.
  con.set_colour(yellow);
  shared::write_at(con, 7, 55, "360/27");  // the parameter that caused the SPECI

  con.pause(2);
  lines_at(con, 18, 3, light_magenta,
           {"When system-generated SPECIs are generated on the",
            "one-minute screen, a message will flash at the top of", "the screen.  "});
  lines_at(con, 21, 3, light_cyan,
           {"The weather parameter which caused the special to be    ",
            "generated will be highlighted in yellow.  In this case, ", "a wind shift triggered the SPECI."});
  con.pause(2);
  shared::enter_prompt(con, 1);

  // The pending SPECI is withdrawn.
  con.set_colour(white, black);
  // White on black now holds for the wind, the remarks and the report rows, which ends both the
  // yellow and the reverse video. The old wind has six characters like the shifted one, so it
  // covers it without blanks.
  shared::write_at(con, 7, 55, "180/17");
  shared::write_at(con, 10, 17, withdrawn_remarks_field_text(state.tornadic_remark));
  show_report_rows(con, report_rows(ReportOccasion::wind_shift_withdrawn, state));
  // The message was written with a leading blank, 24 characters from column 25, and the blanks
  // match that width.
  blanks_at(con, 2, 25, 24);
  shared::clear_work_area(con);
  con.pause(1);
}

}  // namespace supplement::section3

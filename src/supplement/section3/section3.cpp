// Section 3: SPECI reports and editing observations.
//
// One procedure runs the lessons in a fixed order on the simulated terminal:
// the tornadic SPECIs through the GENERATE OBS menu, a system-generated wind
// shift, a manual SPECI and the cancelling of a ceiling SPECI, the editing of
// the sky condition and the remarks screen. It owns the report state of the
// section (report_composition.h) and hands it to the lessons; the remarks of the
// last tornadic event are shared values, kept across hand-overs. It ends with a
// choice between the main menu and section 4.
#include "supplement/section3/section3.h"

#include "shared/clock_line.h"
#include "shared/prompts.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"
#include "supplement/vesksup.h"

namespace supplement {

namespace {

using namespace section3;
using namespace section3::colour;

// The one-minute screen after the remarks lesson, with the manual-mode mark of the sky field.
void one_minute_screen_after_editing(console::Console& con, const ReportState& state) {
  con.set_colour(white, black);
  con.clear_screen();
  redraw_one_minute_screen(con, state);
  show_signed_on_menu(con);
  con.set_colour(white, black);
  shared::write_at(con, 10, 25, state.tornadic_remark);  // behind the frame's "RMK AO2"
  show_report_rows(con, report_rows(ReportOccasion::one_minute_redrawn, state));
  shared::write_at(con, 4, 2, "*");
}

void edit_log_note(console::Console& con) {
  lines_at(con, 16, 2, light_cyan,
           {" Whenever a user performs any type of editing activities, the actions",
            " performed are recorded in an EDIT LOG.  The log entries contain both the",
            " manually-entered changes to the automated field, and   ",
            " automated entry that was overwritten.  The EDIT LOG    ",
            " stores at least 10 days of actions, and only those     ",
            " signed onto the system may view it.                    "});
  shared::pieces_at(con, 22, 2,
                    {{" Pressing ", light_cyan}, {"REVUE-EDTLG", white}, {" will access the EDIT LOG.", light_cyan}});
  shared::enter_prompt(con, 1);
  con.pause(2);
  blanks_at(con, 16, 2, 76);
  blanks_at(con, 17, 2, 76);
}

void closing_panel(console::Console& con) {
  con.set_colour(white, blue);
  for (int row = 15; row <= 23; ++row) blanks_at(con, row, 2, 57);
  shared::lines_from(con, 16, 3,
                     {"That wraps up discussions of Tornadic SPECI and SPECI   ",
                      "reports,  as well as editing observations.  Section     ",
                      "four, the last section, covers manual mode sensors and  ",
                      "some of the other features of VESK.                     ",
                      " Now...press:                                           ",
                      "          (M) for the Main Menu,                        ",
                      "          (C) to Continue to the last section, or       ",
                      "          F10 to exit the program                       "});
}

}  // namespace

void section3_main(console::Console& con) {
  shared::make_report_time_group(con);
  ReportState state = hourly_report(con.shared().report_time_group);

  section3_title(con);
  tornadic_notes_screen(con);
  generate_obs_introduction(con, state);
  tornadic_speci_lesson(con, state);
  tornadic_closing_texts(con);

  speci_reports_screens(con);
  wind_shift_step(con, state);
  speci_cancel_lesson(con, state);

  sky_edit_lesson(con, state);
  one_minute_screen_after_editing(con, state);
  edit_log_note(con);
  closing_panel(con);
  con.mark_section_done(3);

  // "M" hands over to the main menu inside the prompt; "C" goes on into section 4.
  if (choice_prompt(con, "MC") == 'C') {
    con.clear_screen();
    run_section(con, 4);
  }
}

}  // namespace supplement

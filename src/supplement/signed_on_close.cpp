// After the sign-on: the signed-on menu, what signing on changed, the keys PRINT,
// EXIT, BACK and ABORT, and the choice between the main menu and section 3.
#include "shared/clock_line.h"
#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "supplement/lesson_text.h"
#include "supplement/oid_menu.h"
#include "supplement/report_lines.h"
#include "supplement/section2_lessons.h"
#include "supplement/vesksup.h"

namespace supplement {

namespace {

using shared::line_at;
using shared::lines_from;
using shared::pieces_at;

// The four labels signing on adds to the one-minute menu.
void show_signed_on_menu(console::Console& con) {
  // Expects the one-minute screen to be up already, with cell 1 still highlighted from the
  // sign-on.
  con.set_colour(15, 0);
  unhighlight_cell(con, '1');
  con.pause(1);
  line_at(con, 19, 67, "GENOB");
  line_at(con, 21, 68, "TWR");
  line_at(con, 23, 67, "EDIT");
  line_at(con, 19, 74, " CMD");
  con.pause(2);
}

// Two panels share rows 14 to 17, and the second is written straight over the first. That works
// because its lines are 72 characters wide against 57, so no cell of the first shows through. Keep
// the padding when changing the texts.
void explain_the_sign_on(console::Console& con) {
  con.set_colour(14, 12);
  lines_from(con, 14, 5,
             {" After you sign on, you will notice the addition of four ",
              " new menu choices: GENOB CMD TWR EDIT.  Also, a list     ",
              " of the users currently signed on to the system will     ",
              " appear briefly.                                         "});
  shared::enter_prompt(con, 1);
  con.set_colour(14, 12);
  lines_from(con, 14, 5,
             {" Also notice that your initials appear after OID1 followed by (OBS),    ",
              " which means you are signed on as an observer. Other users who may be   ",
              " signed on are Air Traffic Controller (ATC), Technician (TEC) and System",
              " Manager (SYS). Any unsigned user will be designated as <UNSIGNED>.     "});
  // Palette entry 4 becomes 37 just while this prompt waits. The second set_palette has to follow
  // the prompt, or whatever is drawn later in attribute 4 would keep the changed colour.
  con.set_palette(4, 37);
  shared::enter_prompt(con, 1);
  con.set_palette(4, 4);
  con.set_colour(7, 0);
  // Seventy-five blanks from column 5 reach column 79, past the panel's last column, 76. The black
  // background must be set before them.
  for (int row = 14; row <= 17; ++row) shared::blanks_at(con, row, 5, 75, shared::LineEnd::yes);
  shared::blanks_at(con, 18, 5, 53, shared::LineEnd::yes);
  con.set_colour(15, 0);
  // The panel lay over row 14, where the second line of the report stands, so that line is written
  // again once the blanking is done.
  line_at(con, 14, 2, report_second_line);
  shared::clear_work_area(con);
}

// The sample messages on rows 20 to 22 come first and stay up while rows 16 to 19 explain them.
// Afterwards rows 16 to 18 are blanked one by one and the rest is left to clear_work_area.
void show_data_availability(console::Console& con) {
  con.set_colour(14, 0);
  lines_from(con, 20, 4, {"PRECIP IDENT DATA AVAILABLE", "ZR DATA AVAILABLE", "TSTM DATA AVAILABLE"});
  con.pause(1);
  con.set_colour(11, 0);
  lines_from(con, 16, 2,
             {" After the list of users has been displayed, a list of data availability     ",
              " messages are then displayed for the precipitation identification, freezing  "});
  pieces_at(con, 18, 2,
            {{" rain, and thunderstorm sensors.  ", 11, 0},
             {"N/A", 14, 0},
             {" replaces ", 11, 0},
             {"AVAILABLE", 14, 0},
             {" ", 11, 0}});
  line_at(con, 19, 2, "                             if the data is unavailable.");
  shared::enter_prompt(con, 1);
  shared::blanks_at(con, 16, 2, 78, shared::LineEnd::yes);
  shared::blanks_at(con, 17, 2, 78, shared::LineEnd::yes);
  shared::blanks_at(con, 18, 2, 55, shared::LineEnd::yes);
  shared::clear_work_area(con);
}

void introduce_the_keys(console::Console& con) {
  con.set_colour(11, 0);
  con.pause(1);
  lines_from(con, 17, 2,
             {" Once you are signed on to the system, you may generate ",
              " SPECIs, edit or augment data, or perform other system  ", " procedures."});
  lines_from(con, 21, 2,
             {" Before exploring some of the other procedures on VESK, ",
              " There are a few keys you should know about first..."});
  shared::enter_prompt(con, 1);
  shared::clear_work_area(con);
  shared::blanks_at(con, 17, 2, 78, shared::LineEnd::yes);
}

// The highlight on cell 7 ends with the prompt, but the text on rows 12 to 15 is left standing
// while the next step runs.
void explain_print(console::Console& con) {
  highlight_cell(con, '7', true);
  pieces_at(con, 12, 2,
            {{"The ", 12, 0}, {"PRINT ", 15, 0}, {"key is used to print the contents of the current screen.", 12, 0}});
  // Ten leading blanks and 61 characters from column 2 put the first full stop in column 72. A
  // longer line would need more blanks in tidy_the_screen.
  lines_from(con, 13, 2,
             {"          In some cases it may be useful to obtain hard copies of data.",
              "          This feature is available to all users except air traffic", "          controllers."});
  shared::enter_prompt(con, 1);
  con.set_colour(15, 0);
  unhighlight_cell(con, '7');
}

// Colour carries meaning here: 15 for the key's name, 2 for where it takes the trainee, 14 for
// what becomes of the data. A new key line should keep to this.
void explain_exit_back_abort(console::Console& con) {
  con.set_colour(14, 0);
  shared::show_clock_line(con, 2);
  lines_from(con, 16, 2,
             {"The next three keys are not on the one-minute screen, but",
              "you will encounter them on other screens in the system:"});
  shared::enter_prompt(con, 1);
  con.set_colour(15, 0);
  // The new text on row 17 starts at column 5, so without these blanks the old "you" in columns 2
  // to 4 would remain beside it.
  shared::blanks_at(con, 16, 2, 60, shared::LineEnd::yes);
  shared::blanks_at(con, 17, 2, 60, shared::LineEnd::yes);
  pieces_at(con, 16, 2,
            {{" EXIT  ", 15, 0}, {"returns you to the one-minute screen from wherever in the system", 2, 0}});
  pieces_at(con, 17, 5, {{"you happen to be. ", 2, 0}, {"It also processes edited and augmented data.", 14, 0}});
  pieces_at(con, 19, 2,
            {{" BACK  ", 15, 0}, {"returns you to the previous menu level/screen, ", 2, 0}, {"and", 14, 0}});
  pieces_at(con, 20, 5, {{"also processes edited and augmented data.", 14, 0}});
  pieces_at(con, 22, 2, {{" ABORT ", 15, 0}, {"exits any data entry process ", 2, 0}, {"without changing any", 14, 0}});
  pieces_at(con, 23, 5, {{"system data,", 14, 0}, {" and returns you to the one-minute screen.", 2, 0}});
  shared::enter_prompt(con, 1);
}

void tidy_the_screen(console::Console& con) {
  con.set_colour(15, 0);
  shared::blanks_at(con, 12, 2, 78, shared::LineEnd::yes);
  // The PRINT text reached column 72, one beyond the report line: blank it first,
  // or its full stop would stay at the end of the report.
  shared::blanks_at(con, 13, 72, 1, shared::LineEnd::yes);
  write_report_with_auto(con);
  write_padded_second_line(con);
  shared::blanks_at(con, 16, 2, 78, shared::LineEnd::yes);
  shared::blanks_at(con, 17, 2, 78, shared::LineEnd::yes);
  shared::clear_work_area(con);
}

void close_the_section(console::Console& con) {
  con.set_colour(15, 1);
  shared::blanks_at(con, 15, 2, 67, shared::LineEnd::yes);
  lines_from(con, 16, 2,
             {" This concludes the overview of the OID and the one-minute screen. ",
              " The next section discusses issuing SPECI Reports, and editing and ",
              " augmenting observations.                               ",
              " Now...press:                                           ",
              "          (M) for the Main Menu,                        ",
              "          (C) to Continue to the next section, or       ",
              "          F10 to exit the program                       "});
  shared::blanks_at(con, 23, 2, 56, shared::LineEnd::yes);
  con.mark_section_done(2);
  // "M" goes back to the main menu from inside the prompt; "C" is all that returns.
  choice_prompt(con, "MC");
  con.clear_screen();
  run_section(con, 3);
}

}  // namespace

void run_signed_on_close(console::Console& con) {
  show_signed_on_menu(con);
  explain_the_sign_on(con);
  show_data_availability(con);
  introduce_the_keys(con);
  explain_print(con);
  explain_exit_back_abort(con);
  tidy_the_screen(con);
  close_the_section(con);
}

}  // namespace supplement

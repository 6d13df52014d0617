// The Sensor Status page: its columns explained, the highlight moved to the
// ceilometer with PREV, and the ceilometer's report processing turned off with
// PROC once the observer's initials pass the terminal's check.
#include <string>

#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "supplement/oid_menu.h"
#include "supplement/section4/lessons.h"

namespace supplement::section4 {

namespace {

using shared::line_at;

// The text is written from column 3 and holds everything but the two P marks, which are drawn
// later in another colour. Where a mark is false, the text's own N/A remains visible.
struct StatusRow {
  int row;
  std::string_view text;
  bool selftest_mark;  // "P" at column 35
  bool quality_mark;   // "P" at column 46
};

// The rows have to run upwards from 6 without a gap, since sensor_name finds an entry as row - 6.
// move_to_ceilometer and turn_processing_off also rely on fixed rows, with the ceilometer on 14
// and the last entry on 16.
constexpr StatusRow status_rows[] = {
    {6, "PRESSURE #1            L                               AUTO      ON", true, true},
    {7, "PRESSURE #2            L                               AUTO      ON", true, true},
    {8, "PRESSURE #3            L                               AUTO      ON", true, true},
    {9, "TEMPERATURE            1                               AUTO      ON", true, true},
    {10, "DEWPOINT               1                               AUTO      ON", true, true},
    {11, "WIND SPEED/DIR         1                               AUTO      ON", true, true},
    {12, "PRES WEA #1            1                               AUTO      ON", true, true},
    {13, "VISIBILITY #1          1                               AUTO      ON", true, true},
    {14, "CEILOMETER #1          1                               MAN       ON", true, true},
    {15, "TIPPING BUCKET         1       N/A                     AUTO      ON", false, true},
    {16, "RVR                   N/A      N/A        N/A          AUTO      ON", false, false},
};

constexpr std::string_view header = " SENSOR              DCP#  SELFTEST  DATA QUALITY   AUTO/MAN  RPT PROC  ";
// Columns 3-23: enough for the longest name, 14 characters, and short of the DCP# values, of which
// the N/A in the RVR row starts at column 25.
constexpr int bar_width = 21;

// The terminal's frame without any of the one-minute screen's fields or its clock.
void draw_frame(console::Console& con) {
  con.set_palette(6, 38);
  con.set_colour(15, 0);
  con.clear_screen();
  con.set_colour(6, 0);
  line_at(con, 2, 54, "HALDRIM MID-CONTINENT ARPT");
  con.set_colour(1, 0);
  con.locate(3, 1);
  con.print_text("┌" + shared::repeated("─", 78) + "┐");
  for (int row = 4; row <= 17; ++row) shared::write_at(con, row, 1, "│" + std::string(78, ' ') + "│");
  // From row 18 down only the left side is drawn here, because the menu grid supplies the right
  // one: its 22 characters from column 59 end at column 80.
  for (int row = 18; row <= 23; ++row) line_at(con, row, 1, "│");
  line_at(con, 18, 59, "┌──────┬──────┬──────┤");
  for (int row : {19, 21, 23}) line_at(con, row, 59, "│      │      │      │");
  for (int row : {20, 22}) line_at(con, row, 59, "├──────┼──────┼──────┤");
  con.locate(24, 1);
  con.print_text("└" + shared::repeated("─", 57) + "┴──────┴──────┴──────┘");
}

// Cuts the name off at the first two spaces in a row, so a name may contain single spaces only.
// Row 14 gives index 8 and the name "CEILOMETER #1". The row must be one of 6-16, or the index
// leaves the table.
std::string_view sensor_name(int row) {
  const std::string_view text = status_rows[row - 6].text;
  return text.substr(0, text.find("  "));
}

// Blanks the full bar before writing the name, so the bar is equally wide for every sensor.
// unhighlight has to cover the same width, or a piece of the bar would stay behind.
void highlight(console::Console& con, int row) {
  con.set_colour(0, 15);
  blanks_at(con, row, 3, bar_width);
  line_at(con, row, 3, sensor_name(row));
}

void unhighlight(console::Console& con, int row) {
  con.set_colour(15, 0);
  blanks_at(con, row, 3, bar_width);
  line_at(con, row, 3, sensor_name(row));
}

// Builds the page in layers: the plain rows go first, because the bar on PRESSURE #1 and the P
// marks overwrite cells that the rows fill. The bar on row 6 is where move_to_ceilometer starts.
void draw_sensor_status_page(console::Console& con) {
  draw_frame(con);
  show_menu(con, Menu::sensor_status_page);
  con.set_colour(11, 0);
  line_at(con, 4, 4, header);
  con.set_colour(15, 0);
  for (const StatusRow& r : status_rows) line_at(con, r.row, 3, r.text);
  con.set_colour(0, 7);
  line_at(con, 6, 3, "PRESSURE #1         ");
  con.set_colour(10, 0);
  for (const StatusRow& r : status_rows) {
    if (r.selftest_mark) line_at(con, r.row, 35, "P");
    if (r.quality_mark) line_at(con, r.row, 46, "P");
  }
}

// Reads keys without the clock until `key` arrives.
void wait_without_clock(console::Console& con, char key) { wait_for_keypad_key(con, key, {}); }

// Each of the six texts is held by an ENTER prompt and then erased, so the next one starts on an
// empty area while the status rows above stay in view.
void explain_columns(console::Console& con, SectionState& state) {
  say_lines(con, 18, 3, 14,
            {"This is the Sensor Status page.  Your site system's     ",
             "software might look somewhat different than this, but ",
             "the features will be the same.  This screen gives us", "several pieces of information."});
  con.pause(3);
  enter_on_border(con);
  // Row 16 now holds the RVR line of the status page, so erasing has to start at 17; with the
  // earlier value of 16 the first clearing would wipe columns 2-58 of that line. The change is
  // made in the caller's state and lasts until back_on_one_minute_screen.
  state.first_lesson_row = 17;
  clear_lesson_rows(con, state);

  say(con, 18, 3,
      {{12, "In the "}, {11, "DCP# "}, {12, "field, there are two values.  The "}, {15, "L"}, {12, " tells us"}});
  say_lines(con, 19, 3, 12, {"that the pressure sensors are at the Local DCP (which is", "the ACU)."});
  con.pause(3);
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say(con, 18, 3, {{12, "The "}, {15, "1"}, {12, " tells us at which DCP that particular sensor is"}});
  say(con, 19, 3,
      {{12, "located (Could be a "}, {15, "2"}, {12, " or "}, {15, "3"}, {12, ", depending on your site)."}});
  say_lines(con, 20, 3, 12,
            {"The pressure cells are located in the ACU cabinet.  If",
             "one pressure cell fails, the pressure will continue to",
             "be reported if at least 2 cells pass the self-tests and", "data quality checks."});
  con.pause(3);
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say(con, 18, 3, {{10, "The "}, {11, "SELFTEST"}, {10, " field displays the result (pass or fail) of"}});
  say_lines(con, 19, 3, 10,
            {"the continuous self-tests which VESK performs on itself.",
             "Note that the Tipping Bucket and the RVR do not have any", "self-tests performed on them by VESK."});
  con.pause(3);
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say(con, 18, 3, {{10, "The "}, {11, "DATA QUALITY"}, {10, " field displays the results of the "}});
  say_lines(con, 19, 3, 10,
            {"system data quality checks.  These checks are listed in",
             "your Ready-Reference Guide.  If VESK fails any of these"});
  say(con, 21, 3, {{10, "checks, an "}, {15, "M "}, {10, "(for missing) is placed in the appropriate"}});
  say(con, 22, 3, {{10, "field on the one-minute screen."}});
  con.pause(3);
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say(con, 18, 3,
      {{14, "The "}, {15, "TEMPERATURE"}, {14, " and "}, {15, "DEWPOINT"}, {14, " sensors are now displayed  "}});
  say_lines(con, 19, 3, 14,
            {"separately.  Dewpoint may be displayed by itself on the ",
             "one-minute screen, but only temperature may be encoded  ", "within a METAR or SPECI report by itself."});
  con.pause(3);
  enter_on_border(con);
  clear_lesson_rows(con, state);
}

// Moves the bar with three presses of PREV (key 9): from row 6 to 16, then 15, then 14. Each step
// restores the old row before marking the new one, so a single bar shows at a time. The PROC
// prompt is up on return, but the wait for that key is left to turn_processing_off.
void move_to_ceilometer(console::Console& con, const SectionState& state) {
  say_lines(con, 17, 3, 11,
            {"Notice that the Ceilometer is in manual mode.  This",
             "occurred when we edited the sky field on the one-minute", "screen."});
  con.pause(2);
  say_lines(
      con, 20, 3, 11,
      {"Let's see what happens when we turn off the Report", "Processing for the Ceilometer, since we believe it to "});
  say(con, 22, 3, {{11, "be reporting erroneous data.  Press the "}, {15, "PREV "}, {11, "three times"}});
  say(con, 23, 3, {{11, "to move to the Ceilometer field"}, dots(11)});
  con.set_colour(15, 0);

  wait_without_clock(con, '9');
  unhighlight(con, 6);
  highlight(con, 16);  // PREV from the top row wraps round to the bottom one
  wait_without_clock(con, '9');
  clear_lesson_rows(con, state);
  unhighlight(con, 16);
  highlight(con, 15);
  wait_without_clock(con, '9');
  clear_lesson_rows(con, state);
  unhighlight(con, 15);
  highlight(con, 14);
  con.set_colour(12, 0);
  con.pause(1);
  say(con, 19, 13, {{12, "Now press the "}, {15, "PROC "}, {12, "key"}, dots(12)});
}

// Folds a-z to upper case and accepts only A-Z, so 'k' passes while digits, spaces and other bytes
// fail.
bool is_letter(char c) {
  const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return upper >= 'A' && upper <= 'Z';
}

// The colours are reset first because read_initials leaves background 11 set, which the blanks
// would show. Both messages stay up until the next PROC press, when turn_processing_off erases the
// lesson rows.
void reject_initials(console::Console& con, std::string_view message) {
  con.set_colour(15, 0);
  blanks_at(con, 19, 13, 40);
  shared::error_click(con);
  say(con, 23, 2, {{12, message}});
  blanks_at(con, 21, 3, 56);
  con.set_colour(14);
  con.pause(1);
  say(con, 18, 3, {{14, "Try again...Press "}, {15, "PROC "}, {14, "and enter at least two initials"}});
}

// Returns the entry unchecked; turn_processing_off tests its length and letters. Background 11 is
// still set on return, so the caller has to set its colours before drawing.
std::string read_initials(console::Console& con) {
  say(con, 21, 3, {{11, "ENTER YOUR INITIALS:  "}});
  con.set_colour(10, 11);
  line_at(con, 21, 25, "   ");
  con.set_colour(0, 11);
  con.locate(21, 25, true, 0, 7);
  // Typing stops at column 58, so the entry never runs into the menu grid.
  constexpr int widest_entry = 58 - 25 + 1;
  const std::string initials = con.read_line(true, widest_entry);
  con.set_cursor_shape(0, 0);
  return initials;
}

// Every attempt starts with the PROC key, also after a rejection, and the loop ends only on two or
// more characters that are all letters. An empty entry or "K" fails the length test, "K4" fails
// the letter test, and "KT" passes. The initials are only checked here, not kept.
void turn_processing_off(console::Console& con, const SectionState& state) {
  for (;;) {
    wait_without_clock(con, '5');
    clear_lesson_rows(con, state);
    const std::string initials = read_initials(con);
    if (initials.size() < 2) {
      reject_initials(con, "MUST HAVE TWO INITIALS, CHANGE ABORTED");
      continue;
    }
    bool all_letters = true;
    for (const char c : initials) {
      if (is_letter(c)) continue;
      all_letters = false;
      reject_initials(con, "INITIALS MUST BE LETTERS, CHANGE ABORTED");
    }
    if (all_letters) break;
  }
  con.set_colour(15, 0);
  con.show_cursor(false);
  // Column 68 of row 14 is the ceilometer's RPT PROC cell, and the three letters cover its "ON".
  line_at(con, 14, 68, "OFF");
  clear_lesson_rows(con, state);
  con.pause(1);
}

// Erasing still starts at row 17, so the status rows, with the ceilometer's new OFF, stay in view
// until EXIT (key 1) is pressed. back_on_one_minute_screen then replaces the page.
void explain_processing_off(console::Console& con, const SectionState& state) {
  say_lines(con, 18, 3, 13, {"When we return to the one-minute screen, the sky"});
  say(con, 19, 3, {{13, "condition field will remain "}, {15, "CLR"}, {13, ", as you entered earlier,"}});
  say(con, 20, 3, {{13, "until after the next hourly report is transmitted."}});
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say_lines(con, 18, 3, 13, {"After the next hourly report transmits, VESK will return"});
  say(con, 19, 3, {{13, "to automatic mode, and report "}, {14, "MM"}, {13, ".  You'll still need"}});
  say(con, 20, 3, {{13, "to edit the field until the sensor is functioning"}});
  say(con, 21, 3, {{13, "properly.  To return the report processing back to "}, {15, "ON"}, {13, ", "}});
  say(con, 22, 3, {{13, "you would follow the same procedure."}});
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say(con, 18, 3, {{15, "NOTE:"}});
  say_lines(con, 19, 3, 14,
            {"  If the report processing for any one of the pressure",
             "  sensors is turned off, or if the altimeter field is",
             "  edited on the one-minute screen, the pressure sensors",
             "  can only be returned to service by an electronics", "  technician."});
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say(con, 18, 3, {{12, "Let's go back to the one-minute screen briefly."}});
  con.pause(2);
  say(con, 20, 3, {{11, "Press the "}, {15, "EXIT "}, {11, "key to return to the one-minute screen"}, dots(11)});
  wait_for_keypad_key(con, '1');
}

// Leaves the text area empty at the end, which auxiliary_menu needs because it writes its first
// text without clearing.
void back_on_one_minute_screen(console::Console& con, SectionState& state) {
  clear_upper_panel(con);
  draw_section4_screen(con);
  // With the status rows gone, the text area can start higher. The second text below begins on row
  // 15, and clearing from 17 would leave its first two lines standing.
  state.first_lesson_row = 15;
  say_lines(con, 16, 3, 14,
            {"The sky condition field remains in manual mode, denoted",
             "by the asterisk to the left of the field.  Also note"});
  say(con, 18, 3, {{14, "that a dollar sign ("}, {15, "$"}, {14, ") will be placed at the end of the"}});
  say_lines(con, 19, 3, 14,
            {"next report. The dollar sign is a flag to indicate that",
             "there is a problem with the system at this site, and/or",
             "that the report processing has been turned off, as is", "the case here."});
  con.pause(2);
  enter_on_border(con);
  clear_lesson_rows(con, state);

  say_lines(con, 15, 3, 10,
            {"Note that when you turn off the report processing for a ",
             "sensor, and the dollar sign automatically appears, this",
             "will cause a technician to be immediately notified."});
  say_lines(con, 19, 3, 10,
            {"Make sure that an VESK sensor has actually failed before",
             "turning the report processing off.  Do not disable the",
             "processing if VESK is reporting unrepresentative data",
             "due to unique meteorological conditions or sensor", "location (such as in a valley)."});
  con.pause(3);
  enter_on_border(con);
  clear_lesson_rows(con, state);
}

}  // namespace

// The parts depend on their order: explain_columns moves the text area below the status rows
// before anything is erased, move_to_ceilometer starts from the bar on row 6, and
// turn_processing_off answers the PROC prompt left by that step. The caller gets the state back
// with first_lesson_row at 15, which the later steps of the section use.
void show_sensor_status_lesson(console::Console& con, SectionState& state) {
  draw_sensor_status_page(con);
  con.pause(2);
  explain_columns(con, state);
  move_to_ceilometer(con, state);
  turn_processing_off(con, state);
  explain_processing_off(con, state);
  back_on_one_minute_screen(con, state);
}

}  // namespace supplement::section4

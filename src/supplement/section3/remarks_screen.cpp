// The remarks screen of the terminal: its four sections, explained page by page
// in a red panel with a shadow, and the switching off of a wrong automatic sky
// remark (PREV twice to the sky switch, SEQN, EXIT).
#include <array>
#include <utility>

#include "shared/prompts.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"

namespace supplement::section3 {

namespace {

using namespace colour;

// An empty ClockRefresh makes wait_for_keypad_key skip its clock call, so the waits here neither
// redraw the clock line nor change the current colour.
const ClockRefresh no_clock{};

constexpr int value_col = 18;
constexpr int panel_text_col = 33;
// The leading blank is part of the remark: it separates the text from whatever precedes it when
// the 12 characters are spliced into the OBS REMARK line.
constexpr std::string_view sky_remark = " CIG 002V004";

// The AUTO REMARK switches in their PREV/NEXT order.
constexpr std::array<std::string_view, 9> auto_remarks = {"RVR",  "PREWX",      "PRECIP", "SNOW",    "WIND",
                                                          "TEMP", "VISIBILITY", "SKY",    "PRESSURE"};
constexpr int first_switch_row = 15;
// Must stay first_switch_row plus the index of "SKY" in auto_remarks: 15 + 7 = 22. The last
// switch, PRESSURE, is on row 23.
constexpr int sky_switch_row = 22;

// Panel texts: plain text black, section names light cyan, key names white, all on light red.
Piece text(std::string_view s) { return {s, black, light_red}; }
Piece section_name(std::string_view s) { return {s, light_cyan, light_red}; }
Piece key_name(std::string_view s) { return {s, white, light_red}; }

// Repaints the whole panel, which is how one page's text is removed before the next is written. It
// starts on row 5, so the OBS REMARK on row 4 stays visible above it. The current colour is yellow
// on black afterwards; panel pieces carry their own colours, but other writes must set theirs
// first.
void draw_remarks_panel(console::Console& con) {
  con.set_colour(black, light_red);
  for (int row = 5; row <= 15; ++row) blanks_at(con, row, 32, 46);
  con.set_colour(yellow, black);
  for (int row = 6; row <= 15; ++row) shared::write_at(con, row, 78, "█");
  shared::write_at(con, 16, 34, shared::repeated("▀", 45));
}

void panel_line(console::Console& con, int row, std::initializer_list<Piece> pieces) {
  shared::pieces_at(con, row, panel_text_col, pieces);
}

void panel_request(console::Console& con, int row, std::initializer_list<Piece> pieces) {
  request_at(con, row, panel_text_col, pieces, black);
}

std::string obs_remark(std::string_view tornadic_remark) { return remarks_field_text(tornadic_remark); }

// Draws the labels first, then the values beside them from column 18. The panel is painted later
// and covers part of these rows, so calling this after draw_remarks_panel would write over the
// panel.
void draw_remarks_screen(console::Console& con, std::string_view tornadic_remark) {
  con.set_colour(light_cyan, black);
  for (auto [row, label] : {std::pair{4, "OBS"},
                            {5, "REMARK"},
                            {8, "TORNADIC"},
                            {9, "REMARK"},
                            {11, "MANUAL"},
                            {12, "REMARK"},
                            {14, "AUTO REMARK"}})
    shared::line_at(con, row, 3, label);
  for (std::size_t i = 0; i < auto_remarks.size(); ++i)
    shared::line_at(con, first_switch_row + static_cast<int>(i), 5, auto_remarks[i]);

  con.set_colour(white, black);
  shared::line_at(con, 4, value_col, obs_remark(tornadic_remark));
  shared::line_at(con, 8, value_col, tornadic_remark);
  // Every switch starts as ON in normal colours; the first one is then written again in reverse to
  // mark it as current.
  for (int row = first_switch_row; row <= 23; ++row) shared::write_at(con, row, value_col, "ON");
  con.set_colour(black, white);
  // The trailing blank makes the reversed bar three columns wide, the same width as "OFF".
  shared::write_at(con, first_switch_row, value_col, "ON ");
}

// The current switch moves from the row `from` to the row `to`.
void move_current_switch(console::Console& con, int from, int to) {
  // Only the screen records which switch is current, so `from` has to be the row now shown in
  // reverse. Both rows are rewritten as "ON ", which would undo the display of a switch already
  // turned OFF; the lesson moves only before SEQN is pressed.
  con.set_colour(white, black);
  shared::write_at(con, from, value_col, "ON ");
  con.set_colour(black, white);
  shared::write_at(con, to, value_col, "ON ");
}

// Each page follows the same order: repaint the panel, write the text, pause, then wait at the
// prompt. Without the repaint, the ends of longer lines from the previous page would remain beside
// shorter new ones.
void explanation_pages(console::Console& con) {
  draw_remarks_panel(con);
  panel_line(con, 6, {text("       This is the Remarks screen.")});
  panel_line(con, 8, {text("You can edit Tornadic or Manual remarks or ")});
  panel_line(con, 9, {text("turn the Automatic remarks on/off. ")});
  panel_line(con, 11, {text("The "), section_name("OBS REMARK "), text("section at the top, displays")});
  panel_line(con, 12, {text("the results of the remarks which are ")});
  panel_line(con, 13, {text("currently in effect.")});
  panel_line(con, 15, {text("The "), section_name("OBS REMARK "), text("section cannot be edited.")});
  con.pause(3);
  shared::enter_prompt(con, 1);

  draw_remarks_panel(con);
  panel_line(con, 6, {text("The "), section_name("TORNADIC REMARK "), text("section displays the ")});
  panel_line(con, 7, {text("current Tornadic remarks. This field can     ")});
  panel_line(con, 8, {text("only be edited when FC or +FC is entered in")});
  panel_line(con, 9, {text("the present weather field, or in other words,")});
  panel_line(con, 10, {text("when a Tornadic event is occuring.  Note")});
  panel_line(con, 11, {text("that editing this field will cause another")});
  panel_line(con, 12, {text("SPECI to be transmitted.  Use the "), key_name("TORN")});
  panel_line(con, 13, {text("function to enter the "), section_name("TORNADIC REMARK "), text("field.")});
  con.pause(3);
  shared::enter_prompt(con, 1);

  draw_remarks_panel(con);
  panel_line(con, 6, {text("The "), section_name("MANUAL REMARK "), text("section displays the")});
  panel_line(con, 7, {text("manual remarks. Here you would enter any")});
  panel_line(con, 8, {text("appropriate observer remarks.  The "), key_name("MAN "), text("key")});
  panel_line(con, 9, {text("from the menu will let you enter up to three ")});
  panel_line(con, 10, {text("lines of remarks.")});
  con.pause(3);
  shared::enter_prompt(con, 1);

  draw_remarks_panel(con);
  panel_line(con, 6, {text("The "), section_name("AUTO REMARK "), text("section lets you toggle  ")});
  panel_line(con, 7, {text("automatic remarks on or off.  Automatic ")});
  panel_line(con, 8, {text("remarks are those automatically generated by")});
  panel_line(con, 9, {text("VESK.  Use the "), key_name("SEQN "), text("key to toggle between ON")});
  panel_line(con, 10,
             {text("and OFF.  Use the "), key_name("PREV "), text("and "), key_name("NEXT "), text("key to move")});
  panel_line(con, 11, {text("between the fields.")});
  con.pause(3);
  shared::enter_prompt(con, 1);
}

// Plays a fixed script: each wait accepts a single key, and the screen change after it is drawn by
// hand. It relies on draw_remarks_screen having left the first switch, on row 15, as the current
// one.
void sky_remark_example(console::Console& con, std::string_view tornadic_remark) {
  const std::string obs = obs_remark(tornadic_remark);
  draw_remarks_panel(con);
  // The panel drawing ended in yellow on black, so the colour of the values has to be restored
  // here.
  con.set_colour(white, black);
  // The sky remark goes in before the final " AO2".
  shared::write_at(con, 4, value_col, obs.substr(0, obs.size() - 4) + std::string(sky_remark) + " AO2");
  // Column 21 directly follows the three-column switch value at 18-20; the remark's leading blank
  // falls on 21 and its text begins at 22.
  shared::write_at(con, sky_switch_row, 21, sky_remark);
  panel_line(con, 5, {text("Let's say for example, that VESK reported  ")});
  panel_line(con, 6, {text("CIG 002V004 for a sky remark, when it ")});
  panel_line(con, 7, {text("erroneously reported a ceiling of 300 feet")});
  panel_line(con, 8, {text("from before.  Since we already know there was")});
  panel_line(con, 9, {text("no ceiling we should turn this remark off.")});
  con.pause(4);
  panel_line(con, 11, {text("First, hit the "), key_name("PREV "), text("key twice to move to the")});
  panel_request(con, 12, {text("sky field")});

  // PREV goes backwards and wraps from the first switch to the last.
  wait_for_keypad_key(con, '9', no_clock);
  // The first PREV wraps from row 15 to row 23 and the second steps up to row 22, which is why two
  // presses reach the sky switch.
  move_current_switch(con, first_switch_row, 23);
  wait_for_keypad_key(con, '9', no_clock);
  move_current_switch(con, 23, sky_switch_row);
  panel_line(con, 14, {text("Now press the "), key_name("SEQN "), text("key to toggle the sky")});
  panel_request(con, 15, {text("remark to OFF")});

  // Key 4 is the SEQN cell of the remarks menu. The switch is still the current one, so OFF is
  // written in reverse as well.
  wait_for_keypad_key(con, '4', no_clock);
  con.set_colour(black, white);
  shared::write_at(con, sky_switch_row, value_col, "OFF");
  con.set_colour(white, black);
  // The line with the sky remark was 12 characters longer than `obs`, so the 14 blanks cover its
  // whole tail, including the old " AO2". For example, a 31-character `obs` grew to 43 and is now
  // overwritten with 45.
  shared::write_at(con, 4, value_col, obs + blanks(14));  // the sky remark leaves the OBS REMARK
  // Clears columns 22-32, the 11 visible characters of the sky remark; column 21 held only its
  // leading blank.
  blanks_at(con, sky_switch_row, 22, 11);
}

}  // namespace

// Runs the whole remarks lesson: draw the screen, explain its sections, act out the sky example,
// then wait for EXIT. It returns as soon as that key is pressed and does not clear the screen
// itself.
void remarks_screen_lesson(console::Console& con, std::string_view tornadic_remark) {
  con.show_cursor(false);
  shared::clear_work_area(con);
  // Has to come before show_menu, because row 17 is also the row of the menu title, which would
  // otherwise be erased again.
  for (int row = 4; row <= 17; ++row) blanks_at(con, row, 2, 78);
  // This menu keeps cells 9, 6, 1 and 3 as they stand. It therefore does not write the PREV and
  // EXIT labels that the texts below refer to; they have to come from a menu shown earlier, such
  // as observation_edit.
  show_menu(con, Menu::remarks_edit);
  draw_remarks_screen(con, tornadic_remark);
  con.pause(2);

  explanation_pages(con);
  sky_remark_example(con, tornadic_remark);

  con.pause(2);
  // The repaint also removes the PREV and SEQN instructions, which have been carried out by now.
  draw_remarks_panel(con);
  panel_line(con, 5, {text("Notice that the remark disappeared from")});
  panel_line(con, 6, {text("both the "), section_name("OBS REMARK "), text("section, and from the")});
  panel_line(con, 7, {section_name("AUTO REMARK "), text("section.  The sky condition")});
  panel_line(con, 8, {text("remark will remain off, and will not be")});
  panel_line(con, 9, {text("turned back on until after the next    ")});
  panel_line(con, 10, {text("hourly report has been transmitted.    ")});
  con.pause(2);
  panel_line(con, 12, {text("Now press the "), key_name("EXIT "), text("key to complete the")});
  panel_line(con, 13, {text("editing of the remarks section.")});
  wait_for_keypad_key(con, '1', no_clock);
}

}  // namespace supplement::section3

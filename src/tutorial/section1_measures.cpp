// What the sensors measure and what the system calculates, one item at a time,
// and then the offer of the sensor specifications.
#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/screen_text.h"
#include "tutorial/section1.h"

namespace tutorial::section1 {
namespace {

constexpr std::string_view bullet = "∙";
// Used for both headings, and set before `measures_screen` clears the screen.
constexpr int heading_colour = 12;

// A main item: the bullet and its text, both in white.
void item(console::Console& con, std::string_view text, double pause) {
  // The bullet stands in column 4 and the text brings its own leading blank, so the words start in
  // column 6, where sub-items start too.
  con.tab_to(4);
  con.set_colour(15);
  con.print_text(bullet);
  con.print_line(text);
  // A pause of 0 makes the next line follow at once, as for an item whose sub-items belong to it.
  if (pause > 0) con.pause(pause);
}

// A sub-item: its text in its own colour with the weather codes in white.
void sub_item(console::Console& con, std::initializer_list<shared::Piece> pieces, double pause) {
  con.tab_to(6);
  // Counts the pieces still to come, so that only the last one ends the line: three pieces give 2,
  // 1, 0. An empty list would print nothing and leave the cursor on the same row.
  std::size_t left = pieces.size();
  for (const shared::Piece& piece : pieces) {
    con.set_colour(piece.fg);
    if (--left == 0)
      con.print_line(piece.text);
    else
      con.print_text(piece.text);
  }
  if (pause > 0) con.pause(pause);
}

// Unlike the items, a heading passes its pause on unchecked; both callers give at least 1.
void heading(console::Console& con, std::string_view text, double pause) {
  con.set_colour(heading_colour);
  con.tab_to(3);
  con.print_line(text);
  con.pause(pause);
}

}  // namespace

// The list fills rows 1-23 and leaves the cursor on row 24, the last row of the text window set by
// `run_section1`. One more line would scroll the first heading off the top.
void measures_screen(console::Console& con) {
  con.set_colour(heading_colour, 0);
  con.clear_screen();
  con.locate(1, 1);
  heading(con, "VESK sensors automatically measure:", 1);
  item(con, " Sky condition below 12000 feet", 1);
  item(con, " Visibility", 1);
  item(con, " Present weather type (RA,SN) and intensity", 0);
  // A sub-item too long for one line is split over two calls. The first has a pause of 0 so both
  // halves appear together, and the second starts with four blanks to line up behind the dash.
  sub_item(con, {{"  - Obscurations (", 3}, {"FG,BR,FZFG,HZ", 15}, {") inferred from Visibility and", 3}}, 0);
  sub_item(con, {{"    Temperature/Dewpoint", 3}}, 2);
  sub_item(con, {{"  - Freezing Rain (", 10}, {"FZRA", 15}, {") at designated locations", 10}}, 1);
  sub_item(con, {{"  - Thunderstorm/Lightning (", 13}, {"TS", 15}, {") sensors at designated locations", 13}}, 1);
  sub_item(con, {{"  - Blowing snow (", 11}, {"BLSN", 15}, {") is inferred from an algorithm using a", 11}}, 0);
  sub_item(con, {{"    combination of multiple sensor outputs.", 11}}, 1);
  item(con, " Temperature and Dewpoint", 1);
  item(con, " Wind Direction, Speed and Character", 1);
  item(con, " Atmospheric Pressure", 1);
  item(con, " Precipitation amount", 2);
  con.print_line();
  heading(con, "In addition, VESK also calculates:", 2);
  item(con, " Station Pressure", 1);
  item(con, " Sea-level Pressure", 1);
  item(con, " Relative Humidity", 1);
  item(con, " Altimeter Setting", 1);
  item(con, " Density Altitude", 1);
  item(con, " Pressure Altitude", 1);
  item(con, " Magnetic Wind Direction", 2);
}

// The box starts at column 40, clear of the short items already standing on rows 20-22.
void sensor_offer(console::Console& con) {
  con.set_colour(14, 5);
  shared::lines_from(
      con, 20, 40, {" Press S to see the VESK     ", " Sensor Specifications or    ", " any other key to continue..."});
  con.set_colour(0, 0);
  // Keys struck while the timed list was building up are dropped; otherwise one of them would
  // answer the offer before it could be read.
  con.discard_keys();
  std::string key;
  while (key.empty()) key = con.read_key();
  // The match is exact, so a small "s" counts as any other key. The browser returns here on Esc,
  // and both ways lead on to the drawn lesson.
  if (key == "S") run_sensor_browser(con);
}

}  // namespace tutorial::section1

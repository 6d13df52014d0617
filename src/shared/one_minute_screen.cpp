// The one-minute screen of the simulated terminal as it stands before anybody
// has signed on: station name, running clock, the box with the sample
// observation, the latest report and the 3x3 menu grid in the lower right,
// whose cells answer the numeric keypad (7-8-9 on row 19, 4-5-6 on 21, 1-2-3 on 23).
#include "shared/one_minute_screen.h"

#include <string>
#include <string_view>

#include "shared/clock_line.h"
#include "shared/screen_text.h"

namespace shared {
namespace {

constexpr int box_colour = 1;
constexpr int station_colour = 6;
constexpr std::string_view station_name = "HALDRIM MID-CONTINENT ARPT";

void draw_box(console::Console& con) {
  con.set_colour(box_colour, 0);
  write_at(con, 3, 1, "┌" + repeated("─", 78) + "┐");
  for (int row = 4; row <= 17; ++row) {
    write_at(con, row, 1, "│");
    con.print_spaces(78);
    con.print_line("│");
  }
  for (int row = 17; row <= 23; ++row) write_at(con, row, 1, "│");
  write_at(con, 18, 59, "┌──────┬──────┬──────┤");
  for (int row : {19, 21, 23}) write_at(con, row, 59, "│      │      │      │");
  for (int row : {20, 22}) write_at(con, row, 59, "├──────┼──────┼──────┤");
  // 80 characters with no line end, so the bottom row of the window does not scroll.
  write_at(con, 24, 1, "└" + repeated("─", 57) + "┴──────┴──────┴──────┘");
}

void draw_fields(console::Console& con, const std::string& latest_report) {
  con.set_colour(15, 0);
  line_at(con, 4, 4, "SKY        = BKN080");
  line_at(con, 6, 4, "VISIBILITY = 10SM");
  line_at(con, 7, 4, "RVR        = RVRNO");
  line_at(con, 8, 4, "PRESENT WX =");
  line_at(con, 10, 4, "REMARKS    = RMK AO2");
  line_at(con, 6, 40, "TEMP/DEWPT   = 21.1 /4.4   C  70 /40  F");
  line_at(con, 7, 40, "WIND DIR/SPD = 180/17");
  line_at(con, 8, 40, "ALTIMETER    = 30.01");
  line_at(con, 13, 2, latest_report);
  line_at(con, 14, 2, "T02110044 RVRNO");
  line_at(con, 19, 60, "PRINT");
  line_at(con, 21, 60, "REVUE");
  line_at(con, 23, 60, "SIGN ");
  line_at(con, 23, 74, " AUX ");
}

}  // namespace

void draw_one_minute_screen(console::Console& con) {
  make_report_time_group(con);
  const std::string latest_report =
      "METAR KQZV " + con.shared().report_time_group + " AUTO 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155";
  con.set_palette(6, 38);
  con.set_colour(15, 0);
  con.clear_screen();

  con.set_colour(station_colour, 0);
  line_at(con, 2, 80 - static_cast<int>(station_name.size()), station_name);
  draw_box(con);
  draw_fields(con, latest_report);

  con.set_colour(14);
  show_clock_line(con, 2);
}

}  // namespace shared

/*
 * Checks the one-minute screen by drawing it on a scripted device and reading the result back out
 * of the console's video memory. Each test makes its own device, whose clock starts at a fixed
 * time, and puts a console on top of it, so the times and dates on the screen are exact values.
 * The first test goes over the layout, the state left in the console and the shared report time;
 * the other two vary the clock and the text window.
 */
#include "shared/one_minute_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "shared/screen_text.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace {

using shared::repeated;
using testing_support::row_text;
using testing_support::shows;
using testing_support::utc;

// An expected run of text starting at a 1-based row and column; the background is not stored
// because the loop checks each piece against 0.
struct Piece {
  int row, col;
  std::string text;
  int fg;
};

TEST(OneMinuteScreen, DrawsEveryPieceInPlaceAndColour) {
  testing_support::ScriptedDevice device;  // 1999-03-07 14:05:09 GMT
  console::Console con(device);
  shared::draw_one_minute_screen(con);
  const auto& vm = con.video();

  const std::string blanks78(78, ' ');
  const Piece pieces[] = {
      {2, 1, "08:05:09", 14},
      {2, 10, "03/07/99", 14},
      {2, 19, "1405Z", 14},
      {2, 54, "HALDRIM MID-CONTINENT ARPT", 6},
      {3, 1, "┌" + repeated("─", 78) + "┐", 1},
      {4, 4, "SKY        = BKN080", 15},
      {6, 4, "VISIBILITY = 10SM", 15},
      {7, 4, "RVR        = RVRNO", 15},
      {8, 4, "PRESENT WX =", 15},
      {10, 4, "REMARKS    = RMK AO2", 15},
      {6, 40, "TEMP/DEWPT   = 21.1 /4.4   C  70 /40  F", 15},
      {7, 40, "WIND DIR/SPD = 180/17", 15},
      {8, 40, "ALTIMETER    = 30.01", 15},
      {13, 2, "METAR KQZV 071356Z AUTO 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155", 15},
      {14, 2, "T02110044 RVRNO", 15},
      {18, 59, "┌──────┬──────┬──────┤", 1},
      {19, 59, "│", 1},
      {19, 60, "PRINT", 15},
      {19, 66, "│", 1},
      {19, 73, "│", 1},
      {19, 80, "│", 1},
      {20, 59, "├──────┼──────┼──────┤", 1},
      {21, 59, "│", 1},
      {21, 60, "REVUE", 15},
      {21, 66, "│", 1},
      {21, 73, "│", 1},
      {21, 80, "│", 1},
      {22, 59, "├──────┼──────┼──────┤", 1},
      {23, 59, "│", 1},
      {23, 60, "SIGN ", 15},
      {23, 66, "│", 1},
      {23, 73, "│", 1},
      {23, 74, " AUX ", 15},
      {23, 80, "│", 1},
      {24, 1, "└" + repeated("─", 57) + "┴──────┴──────┴──────┘", 1},
  };
  for (const Piece& p : pieces) EXPECT_TRUE(shows(vm, p.row, p.col, p.text, p.fg, 0));
  for (int row = 4; row <= 23; ++row) EXPECT_TRUE(shows(vm, row, 1, "│", 1, 0)) << "row " << row;
  // The right border is checked down to row 17 because from row 18 on the menu grid supplies
  // column 80, with a junction there in rows 18, 20 and 22.
  for (int row = 4; row <= 17; ++row) EXPECT_TRUE(shows(vm, row, 80, "│", 1, 0)) << "row " << row;

  // Blank places: the rest of rows 1, 2, 5, 9, 11, 12 and 15-17 inside the box, the empty
  // menu cells, and row 25.
  EXPECT_EQ(row_text(vm, 1), "");
  EXPECT_TRUE(shows(vm, 2, 24, std::string(30, ' ')));
  for (int row : {5, 9, 11, 12, 15, 16, 17}) EXPECT_TRUE(shows(vm, row, 2, blanks78)) << "row " << row;
  EXPECT_TRUE(shows(vm, 19, 67, "      │      "));
  EXPECT_TRUE(shows(vm, 21, 67, "      │      "));
  EXPECT_TRUE(shows(vm, 23, 67, "      "));
  EXPECT_TRUE(shows(vm, 18, 2, std::string(57, ' ')));
  EXPECT_EQ(row_text(vm, 25), "");

  EXPECT_EQ(vm.palette[6], 38);
  EXPECT_EQ(con.foreground(), 14);
  EXPECT_EQ(con.background(), 0);
  EXPECT_EQ(con.cursor_row(), 3);
  EXPECT_EQ(con.cursor_column(), 1);
  EXPECT_EQ(con.shared().report_time_group, "071356Z");
}

// The report is the one of minute 56 in the hour before: at 12:30 the 12:56 report is still to
// come, so the group reads 071156Z, just as 14:05 gives 071356Z above.
TEST(OneMinuteScreen, LatestReportCarriesTheReportTimeGroupOfTheClock) {
  testing_support::ScriptedDevice device(utc(1999, 3, 7, 12, 30));
  console::Console con(device);
  shared::draw_one_minute_screen(con);
  EXPECT_TRUE(shows(con.video(), 13, 2, "METAR KQZV 071156Z AUTO "));
}

TEST(OneMinuteScreen, ClearsOnlyTheCurrentTextWindow) {
  for (const int bottom : {24, 25}) {
    testing_support::ScriptedDevice device;
    console::Console con(device);
    con.set_text_window(1, bottom);
    // Row 25 lies outside the window when it ends at row 24, so the text must survive the drawing;
    // with the window at 1-25 the same text is wiped.
    con.locate(25, 1);
    con.print_text("left over");
    shared::draw_one_minute_screen(con);
    EXPECT_EQ(row_text(con.video(), 25), bottom == 25 ? "" : "left over") << "window 1-" << bottom;
    EXPECT_TRUE(shows(con.video(), 3, 1, "┌───", 1, 0)) << "window 1-" << bottom;
  }
}

}  // namespace

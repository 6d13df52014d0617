/*
 * Follows the lesson in which an automatic SPECI is called up and then cancelled before
 * transmission. The tests queue ever longer stretches of the same key path and look at the screen
 * where the input runs out: the manual SPECI, the pending one, the command menu, the confirmation
 * and the return to the last report. The final test queues enough input for the lesson to return
 * by itself. The fixture must draw the one-minute screen first, as the lesson writes over it.
 */
#include "section3_fixture.h"

namespace {

using namespace section3_testing;
using section3_script::enter;

class SpeciCancel : public Section3Screen {
 protected:
  SpeciCancel() {
    after_tornadic_event();
    redraw_one_minute_screen(con, state);
    con.reset_text_window();
  }
  void run_until_script_ends() { EXPECT_THROW(speci_cancel_lesson(con, state), ScriptExhausted); }
};

TEST_F(SpeciCancel, AbortIsTheOnlyWayOnFromTheManualSpeci) {
  // Keys 8 and 3 lead to SPECI GENERATION, where 1, 5 and 9 have no effect. Key 6, which the
  // following tests press at this point, is the one that moves on.
  device.keypad('8').keypad('3').keypad('1').keypad('5').keypad('9').wait(10);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 16, 2, "SPECI GENERATION", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 3, "Since we don't need to transmit, hit the ", 13, 0));
  // The 23 blanks are exactly the width of the banner that the next test expects at this place.
  EXPECT_TRUE(shows(vm(), 2, 25, std::string(23, ' ')));  // no ceiling SPECI yet
}

TEST_F(SpeciCancel, CeilingSpeciIsShownPendingOverTheLastReport) {
  device.keypad('8').keypad('3').keypad('6').wait(10);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 2, 25, "*** SPECIAL PENDING ***", 4 + 16, 0));
  EXPECT_TRUE(shows(vm(), 4, 17, "OVC003     ", 14, 0));
  EXPECT_TRUE(shows(vm(), 13, 2, "SPECI KQZV 241814Z 18017KT 10SM OVC003 21/04 A3001 RMK TORNADO B07      ", 0, 15));
  // The report is split inside its remarks: the beginning of the tornado ends the first row and
  // its end opens the second, padded to 76 cells.
  EXPECT_TRUE(shows(vm(), 14, 2, padded("TORNADO E12 AO2 RVRNO", 76), 0, 15));
  EXPECT_TRUE(shows(vm(), 19, 67, "GENOB", 15, 0));  // the GENERATE OBS menu is gone
  // Twelve blanks cover the place of the menu's title, GENERATE OBS.
  EXPECT_TRUE(shows(vm(), 17, 64, std::string(12, ' ')));
  EXPECT_TRUE(shows(vm(), 23, 28, "CMD", 15, 0));
}

TEST_F(SpeciCancel, CommandsObsMenuKeysOtherThanCnclDoNothing) {
  device.keypad('8').keypad('3').keypad('6').keypad('9').keypad('7');
  // Key 5 is XMIT on this menu and is ignored like the others, so the prompt for CNCL has to be
  // still there afterwards.
  enter(device).keypad('1').keypad('5').keypad('2').keypad('7').wait(10);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 17, 63, "COMMANDS-OBS", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 60, "CNCL ", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 67, "XMIT", 15, 0));
  EXPECT_TRUE(shows(vm(), 22, 15, "Press the ", 12, 0));
  EXPECT_TRUE(shows(vm(), 22, 25, "CNCL ", 15, 0));
}

TEST_F(SpeciCancel, CnclAsksToConfirmWithTheKeyHighlighted) {
  device.keypad('8').keypad('3').keypad('6').keypad('9').keypad('7');
  // The menu cells lie as on the numeric keypad: 4 is the left key of the middle row, shown at row
  // 21, column 60.
  enter(device).keypad('4').wait(2);
  run_until_script_ends();
  // The selected key has its colours swapped, 0 on 15 instead of 15 on 0.
  EXPECT_TRUE(shows(vm(), 21, 60, "CNCL ", 0, 15));
  EXPECT_TRUE(shows(vm(), 22, 10, "DO YOU WANT TO CANCEL (Y OR N)?", 15, 0));
  EXPECT_TRUE(shows(vm(), 18, 18, "REVUE-RPT-OBS", 15, 0));
}

TEST_F(SpeciCancel, CancelledSpeciGivesWayToTheLastTransmittedReport) {
  device.keypad('8').keypad('3').keypad('6').keypad('9').keypad('7');
  // Key 4 asks for the confirmation, y and Enter give it, and key 1 has to follow before the
  // one-minute screen is back.
  enter(device).keypad('4').keys("y");
  enter(device).keypad('1').wait(3);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 2, 28, "CANCELLED OBSERVATION", 4 + 16, 0));
  // The pending banner began in column 25, but the new text covers only columns 28 to 48. Without
  // erasing these three cells, the banner's first asterisks would stay in front of it.
  EXPECT_TRUE(shows(vm(), 2, 25, "   ", 0, 0));
  EXPECT_TRUE(shows(vm(), 4, 17, "OVC003 ", 15, 0));  // the sky keeps OVC003, the report BKN080
  // The cancelled SPECI never entered the state, so its two report lines still hold the last
  // transmitted report.
  EXPECT_TRUE(shows(vm(), 13, 2, padded(state.report_line_1, 76), 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 2, padded(state.report_line_2, 76), 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 74, " CMD ", 15, 0));
  EXPECT_TRUE(shows(vm(), 17, 3, "VESK has now returned us to the one-minute screen.  The ", 11, 0));
  EXPECT_FALSE(vm().cursor.visible);
}

TEST_F(SpeciCancel, EndsAfterTheNotesWithTheWorkAreaClear) {
  device.keypad('8').keypad('3').keypad('6').keypad('9').keypad('7');
  enter(device).keypad('4').keys("y");
  enter(device).keypad('1');
  enter(device, 3);
  // Called without expecting an exception: the three Enters before it must be enough to finish the
  // notes, and a lesson wanting more input would fail the test.
  speci_cancel_lesson(con, state);
  EXPECT_TRUE(shows(vm(), 2, 25, std::string(26, ' ')));
  EXPECT_TRUE(shows(vm(), 17, 2, std::string(57, ' ')));
  for (int row = 18; row <= 23; ++row) EXPECT_TRUE(shows(vm(), row, 2, std::string(57, ' '), 15, 0)) << row;
}

}  // namespace

/*
 * Runs the three parts around the tornadic SPECI lesson separately: the notes screen, the
 * introduction to the GENERATE OBS menu and the closing texts. Input is queued before each call.
 * Where it is sufficient, the part has to return; where it is cut short, ScriptExhausted holds the
 * screen at the step to be checked.
 */
#include "section3_fixture.h"

namespace {

using namespace section3_testing;
using section3_script::enter;

class TornadicIntroduction : public Section3Screen {};

TEST_F(TornadicIntroduction, NotesScreenEndsWithRedShownAs37) {
  // The wait is queued before the Enter, so the notes have six seconds to appear before the key is
  // there to end the screen.
  enter(device.wait(6));
  tornadic_notes_screen(con);
  EXPECT_TRUE(shows(vm(), 3, 2, "A few notes on VESK, SPECI Reports and METAR", 15, 0));
  EXPECT_TRUE(shows(vm(), 10, 7, "By \"tornadic information\", we are referring to the observation of a", 14, 0));
  EXPECT_TRUE(shows(vm(), 20, 7, "another SPECI will be issued.", 14, 0));
  EXPECT_TRUE(shows(vm(), 23, 1, "       "));
  // Entry 4 of the palette is changed, not the colour number in the cells. The introduction, which
  // the next test runs, leaves 60 in the same entry.
  EXPECT_EQ(vm().palette[4], 37);
}

TEST_F(TornadicIntroduction, SignedOnScreenAsksForGenob) {
  device.keypad('5').keypad('7').wait(1);  // other keys do nothing
  EXPECT_THROW(generate_obs_introduction(con, state), ScriptExhausted);
  EXPECT_TRUE(shows(vm(), 13, 2, "METAR KQZV 241756Z 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155 T02110044", 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 2, "RVRNO          ", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 67, "GENOB", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 68, "TWR", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 74, " CMD", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 4, "ZR DATA AVAILABLE", 14, 0));
  // One word in two colours takes two checks: GEN fills columns 34 to 36 and the rest goes on in
  // column 37.
  EXPECT_TRUE(shows(vm(), 17, 34, "GEN", 15, 0));
  EXPECT_TRUE(shows(vm(), 17, 37, "erate ", 12, 0));
  EXPECT_TRUE(shows(vm(), 18, 26, "...", 12 + 16, 0));
  EXPECT_EQ(vm().palette[4], 60);
}

TEST_F(TornadicIntroduction, GenobShowsTheGenerateObsMenuWithItsArrow) {
  device.keypad('8').wait(7);
  EXPECT_THROW(generate_obs_introduction(con, state), ScriptExhausted);
  EXPECT_TRUE(shows(vm(), 17, 64, "GENERATE OBS", 15, 0));
  // The text has 42 characters, so its corner piece falls in column 55. The arrow head two rows
  // below starts in that same column, which makes the line join up.
  EXPECT_TRUE(shows(vm(), 17, 14, "This is the Generate Observation menu ───┐", 13, 0));
  EXPECT_TRUE(shows(vm(), 19, 3, "Notice the", 13, 0));
  EXPECT_TRUE(shows(vm(), 19, 13, " TRNDO  WTRSP ", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 55, "└─>", 13, 0));
  EXPECT_TRUE(shows(vm(), 23, 24, "FUNNL", 15, 0));
  EXPECT_TRUE(shows(vm(), 24, 1, "<ENTER>", 15, 0));
}

TEST_F(TornadicIntroduction, EndsAskingForASpecialCriteriaKey) {
  // Key 8 opens the menu and two Enters turn the pages. The introduction must then return, without
  // waiting for the criteria key it asks for.
  enter(device.keypad('8'), 2).wait(6);
  generate_obs_introduction(con, state);
  EXPECT_TRUE(shows(vm(), 17, 3, "The ", 10, 0));
  EXPECT_TRUE(shows(vm(), 17, 7, "REM ", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 3, "Now, press any one of the three Special Criteria keys ", 12, 0));
  EXPECT_TRUE(shows(vm(), 22, 18, "TRNDO, WTRSP", 15, 0));
  EXPECT_TRUE(shows(vm(), 22, 39, ")", 12, 0));
  EXPECT_TRUE(shows(vm(), 22, 40, "...", 12 + 16, 0));
  // The seven frame characters lie where <ENTER> was shown while a page waited, so the prompt has
  // been replaced by the frame.
  EXPECT_TRUE(shows(vm(), 24, 1, "└──────", 1, 0));
}

TEST_F(TornadicIntroduction, ClosingTextsEraseTheTransmittingMessage) {
  con.reset_text_window();
  // The message is put there by the test, because the transmission that would show it is not run.
  // Its 24 characters are the 24 blanks expected below.
  shared::write_at(con, 2, 27, "TRANSMITTING OBSERVATION");
  enter(device).wait(4);
  EXPECT_THROW(tornadic_closing_texts(con), ScriptExhausted);
  EXPECT_TRUE(shows(vm(), 2, 27, std::string(24, ' ')));
  EXPECT_TRUE(shows(vm(), 19, 3, "until immediately after the next hour's METAR report has", 14, 0));
  EXPECT_TRUE(shows(vm(), 23, 3, "reports...", 15, 0));
}

}  // namespace

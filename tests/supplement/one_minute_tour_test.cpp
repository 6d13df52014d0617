// The tour of the one-minute screen: each highlight while it is explained, and
// the screen repaired after it.
#include <gtest/gtest.h>

#include <string>

#include "section2_fixture.h"
#include "support/screen.h"

namespace {

using section2_testing::Section2;
using testing_support::colours_at;
using testing_support::shows;
using testing_support::text_at;

// The report time group at the scripted device's start, 14:05:09 on the 7th. With
// AUTO the first line is 70 columns (2-71), without it 75 (2-76).
const std::string report_start = "METAR KQZV 071356Z";
// Counted from column 2, AUTO stands at columns 21-24, AO2 at 62-64 and the last 5 at 71; the
// checks of single words below rest on these places.
const std::string report_with_auto = report_start + " AUTO 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155";
const std::string report_without_auto = report_start + " 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155 T02110044";

class Tour : public Section2 {
 protected:
  // Runs to the tour's n-th ENTER prompt (1-based) and stops while it waits; the
  // pauses before it run their full time.
  void to_prompt(int n) {
    to_tour();
    // Prompt n is reached by n - 1 Enters from the start of the tour, so a test that looks at two
    // prompts has to restart in between; the long wait lets the pauses before the prompt run out.
    enters(n - 1).wait(20);
    run();
  }
};

TEST_F(Tour, TheScreenIsNamed) {
  to_prompt(1);
  EXPECT_TRUE(shows(vm(), 16, 21, "....This is the VESK One-minute Screen....", 10, 12));
  EXPECT_TRUE(shows(vm(), 18, 3, "It is called the One-minute screen, because the weather ", 14, 0));
  EXPECT_TRUE(shows(vm(), 22, 3, "Before we interact with the system ∙∙∙∙∙∙∙", 11, 0));
  EXPECT_TRUE(shows(vm(), 23, 21, "let's examine the parts of this screen", 11, 0));
}

TEST_F(Tour, TheTopLineIsHighlightedWhileItsPromptWaitsAndRestoredAfter) {
  to_prompt(2);
  EXPECT_TRUE(shows(vm(), 16, 21, std::string(42, ' '), 0, 0)) << "the banner of the first step is gone";
  // The seconds are left out here because the clock is running; the check after it makes sure that
  // they have moved on from 09.
  EXPECT_TRUE(shows(vm(), 2, 1, "08:05:", 14, 15));
  EXPECT_NE(text_at(vm(), 2, 7, 2), "09") << "the clock runs while the prompt waits";
  EXPECT_TRUE(shows(vm(), 2, 10, "03/07/99 1405Z", 14, 15));
  EXPECT_TRUE(shows(vm(), 2, 24, std::string(30, ' '), 14, 15));
  EXPECT_TRUE(shows(vm(), 2, 54, "HALDRIM MID-CONTINENT ARPT ", 6, 15));

  restart();
  to_prompt(3);
  EXPECT_TRUE(shows(vm(), 2, 10, "03/07/99 1405Z", 14, 0));
  // Each pair is foreground and background in hexadecimal, e0 being 14 on 0; the colours are
  // compared without the text since the time is not fixed.
  EXPECT_EQ(colours_at(vm(), 2, 1, 8), "e0 e0 e0 e0 e0 e0 e0 e0");
  EXPECT_TRUE(shows(vm(), 2, 24, std::string(30, ' '), 14, 0));
  EXPECT_TRUE(shows(vm(), 2, 54, "HALDRIM MID-CONTINENT ARPT ", 6, 0));
}

TEST_F(Tour, TheParameterFieldsAreShownDarkOnLightAndThenRestored) {
  to_prompt(3);
  // Twenty characters and 57 blanks make 77 columns, 3 to 79, so the highlight stops short of the
  // border in column 80.
  EXPECT_TRUE(shows(vm(), 4, 3, " SKY        = BKN080" + std::string(57, ' '), 0, 15));
  EXPECT_TRUE(shows(vm(), 5, 3, std::string(77, ' '), 0, 15));
  EXPECT_TRUE(
      shows(vm(), 6, 3, " VISIBILITY = 10SM                   TEMP/DEWPT   = 21.1 /4.4   C  70 /40  F ", 0, 15));
  EXPECT_TRUE(
      shows(vm(), 8, 3, " PRESENT WX =                        ALTIMETER    = 30.01                    ", 0, 15));
  EXPECT_TRUE(shows(vm(), 9, 3, std::string(77, ' '), 0, 15));
  EXPECT_TRUE(shows(vm(), 21, 3, " one-minute screen.", 14, 0));

  restart();
  to_prompt(4);
  EXPECT_TRUE(
      shows(vm(), 7, 3, " RVR        = RVRNO                  WIND DIR/SPD = 180/17                   ", 15, 0));
  EXPECT_TRUE(shows(vm(), 9, 3, std::string(77, ' '), 15, 0));
}

TEST_F(Tour, TheRemarksAreHighlightedAndRestored) {
  to_prompt(4);
  // The first remarks line is highlighted from column 3 to 71 (21 + 48 = 69 cells), the two below
  // it from column 17, under the remark text.
  EXPECT_TRUE(shows(vm(), 10, 3, " REMARKS    = RMK AO2" + std::string(48, ' '), 0, 15));
  EXPECT_TRUE(shows(vm(), 11, 17, std::string(55, ' '), 0, 15));
  EXPECT_TRUE(shows(vm(), 12, 17, std::string(55, ' '), 0, 15));
  EXPECT_EQ(vm().cell(12, 72).bg, 0) << "nothing beyond column 71";
  EXPECT_TRUE(shows(vm(), 20, 3, "These three lines are reserved for tornadic remarks,    ", 13, 0));
  EXPECT_TRUE(shows(vm(), 23, 3, "      There are 150 characters available for remarks.   ", 15, 0));

  restart();
  to_prompt(5);
  EXPECT_TRUE(shows(vm(), 10, 3, " REMARKS    = RMK AO2" + std::string(48, ' '), 15, 0));
  EXPECT_TRUE(shows(vm(), 12, 17, std::string(55, ' '), 15, 0));
}

// The report lines are 70 columns with AUTO and 75 without; without AUTO the
// first line carries T02110044.
TEST_F(Tour, TheReportLinesWithAndWithoutAuto) {
  to_prompt(5);
  EXPECT_TRUE(shows(vm(), 13, 2, report_with_auto, 0, 15));
  // Column 71 holds the last character of the 70-column line, which marks where the highlight has
  // to end.
  EXPECT_EQ(vm().cell(13, 71).code, '5');
  EXPECT_EQ(vm().cell(13, 72).bg, 0);
  EXPECT_TRUE(shows(vm(), 14, 2, "T02110044 RVRNO" + std::string(55, ' '), 0, 15));
  EXPECT_TRUE(shows(vm(), 18, 3, " Here is the last transmitted hourly (METAR) or special ", 13, 0));
  EXPECT_EQ(vm().palette[13], 37);

  restart();
  to_prompt(6);
  // Dropping AUTO takes five characters off the line and pulls T02110044 up from row 14, so the
  // text ends at column 76 and row 14 keeps RVRNO alone.
  EXPECT_TRUE(shows(vm(), 13, 2, report_without_auto, 15, 0));
  EXPECT_EQ(vm().cell(13, 76).code, '4');
  EXPECT_EQ(vm().cell(13, 77).code, ' ');
  EXPECT_TRUE(shows(vm(), 14, 2, "RVRNO           ", 15, 0));
  EXPECT_EQ(text_at(vm(), 14, 18, 55), std::string(55, ' ')) << "the rest of T02110044 RVRNO is gone";
  EXPECT_TRUE(shows(vm(), 15, 15, "Note the AUTO in the report...", 14, 0));
  // The sentence is checked in pieces because the word AUTO has its own colour, 15 between runs of
  // 10.
  EXPECT_TRUE(shows(vm(), 19, 3, " controller signs on to the system, the ", 10, 0));
  EXPECT_TRUE(shows(vm(), 19, 43, "AUTO", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 47, " is removed ", 10, 0));
  EXPECT_EQ(vm().palette[9], 43);

  restart();
  to_prompt(7);
  // Sixty characters reach column 61, just before AO2, which is blinking at this prompt in other
  // colours and is checked in its own test.
  EXPECT_TRUE(shows(vm(), 13, 2, report_with_auto.substr(0, 60), 15, 0));
  EXPECT_TRUE(shows(vm(), 13, 65, " SLP155     ", 15, 0)) << "erases the longer line up to column 76";
  EXPECT_TRUE(shows(vm(), 14, 2, "T02110044 RVRNO", 15, 0));
  EXPECT_TRUE(shows(vm(), 15, 2, std::string(50, ' ')));
}

TEST_F(Tour, AutoBlinksAndThenStaysHighlighted) {
  to_tour();
  // Five Enters are also what to_prompt(6) gives, but the short wait stops the script in the
  // pauses before that prompt: at 4.5 seconds AUTO still blinks, at 7.5 it is steady, and later it
  // is gone.
  enters(5).wait(4.5);  // into the pause while AUTO blinks
  run();
  EXPECT_TRUE(shows(vm(), 13, 21, "AUTO", 16, 15));

  restart();
  to_tour();
  enters(5).wait(7.5);  // into the pause after the explanation
  run();
  EXPECT_TRUE(shows(vm(), 13, 21, "AUTO", 0, 15));
  EXPECT_TRUE(shows(vm(), 17, 3, " The ", 10, 0));
  EXPECT_TRUE(shows(vm(), 17, 8, "AUTO", 15, 0));
}

TEST_F(Tour, Ao2BlinksInTheReportAndIsRestored) {
  to_prompt(7);
  // Foreground 16 is black with blinking, as for AUTO above.
  EXPECT_TRUE(shows(vm(), 13, 62, "AO2", 16, 15));
  EXPECT_TRUE(shows(vm(), 17, 8, "AO2", 15, 0));
  EXPECT_TRUE(shows(vm(), 20, 12, "AO1", 15, 0));

  restart();
  to_prompt(8);
  EXPECT_TRUE(shows(vm(), 13, 62, "AO2", 15, 0));
  EXPECT_TRUE(shows(vm(), 17, 3, std::string(63, ' ')));
}

TEST_F(Tour, TheMenuArrowsPointAtTheGridRows) {
  to_prompt(8);
  // The branches leave on rows 19, 21 and 23, the rows that hold the menu labels, and the labels
  // must still stand beside the arrowheads.
  EXPECT_TRUE(shows(vm(), 18, 3, " ──────────────────────────────────────────────┐        ", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 3, "                                               ├─────>  ", 15, 0));
  EXPECT_TRUE(shows(vm(), 21, 3, " to the system.  Shown here is the menu for    ├─────>  ", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 2, "  available to different users.                 └─────> ", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 60, "PRINT", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 60, "SIGN ", 15, 0));
}

}  // namespace

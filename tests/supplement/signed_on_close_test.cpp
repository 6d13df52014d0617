// After the sign-on: the signed-on menu, the keys explained, the closing choice,
// and the whole of section 2 walked from VESKTUT's main menu and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "section2_fixture.h"
#include "support/screen.h"

namespace {

using section2_testing::enters_to_closing_choice;
using section2_testing::Section2;
using testing_support::screen_dump;
using testing_support::shows;
using testing_support::text_at;

class SignedOn : public Section2 {
 protected:
  // Signed on, then on to the n-th ENTER prompt after the password (1-based).
  void to_prompt(int n) {
    // Prompt n is reached by answering the n - 1 before it, so to_prompt(1) sends no ENTER after
    // the sign-on. The run is part of this helper, and a test that wants a second prompt must
    // restart() first.
    signed_on().wait(5);
    enters(n - 1).wait(5);
    run();
  }
  // Queues the keys without running them, unlike to_prompt(), so that a test can add its answer to
  // the choice before it calls run().
  void to_closing_choice() {
    signed_on();
    enters(enters_to_closing_choice).wait(5);
  }
};

TEST_F(SignedOn, SigningOnAddsFourLabelsToTheMenu) {
  to_prompt(1);
  EXPECT_TRUE(shows(vm(), 19, 59, "│PRINT │GENOB │ CMD  │"));
  EXPECT_TRUE(shows(vm(), 21, 59, "│REVUE │ TWR  │      │"));
  EXPECT_TRUE(shows(vm(), 23, 59, "│SIGN  │EDIT  │ AUX  │"));
  EXPECT_TRUE(shows(vm(), 23, 60, "SIGN ", 15, 0)) << "SIGN is no longer highlighted";
  EXPECT_TRUE(shows(vm(), 19, 67, "GENOB", 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 5, " After you sign on, you will notice the addition of four ", 14, 12));
  EXPECT_TRUE(shows(vm(), 17, 5, " appear briefly.                                         ", 14, 12));
}

// A run leaves behind just its last screen, so the change and its undoing need two runs: one that
// stops at the second prompt and one that goes on to the third.
TEST_F(SignedOn, TheSecondExplanationRecoloursAttributeFourWhileItWaits) {
  to_prompt(2);
  // Entry 4 holds 37 while this explanation is up and has to be back at 4 by the next prompt;
  // otherwise whatever is drawn in attribute 4 would keep the changed colour.
  EXPECT_EQ(vm().palette[4], 37);
  EXPECT_TRUE(shows(vm(), 17, 5, " Manager (SYS). Any unsigned user will be designated as <UNSIGNED>.     ", 14, 12));

  restart();
  to_prompt(3);
  EXPECT_EQ(vm().palette[4], 4);
  EXPECT_TRUE(shows(vm(), 14, 2, "T02110044 RVRNO", 15, 0));
  // The 15 characters of the report end in column 16, so the cells from 17 to 79 are where the
  // explanation would show through.
  EXPECT_TRUE(shows(vm(), 14, 17, std::string(63, ' '))) << "the explanation is gone";
  EXPECT_TRUE(shows(vm(), 20, 4, "PRECIP IDENT DATA AVAILABLE", 14, 0));
  EXPECT_TRUE(shows(vm(), 18, 2, " rain, and thunderstorm sensors.  ", 11, 0));
  EXPECT_TRUE(shows(vm(), 18, 36, "N/A", 14, 0));
  EXPECT_TRUE(shows(vm(), 18, 49, "AVAILABLE", 14, 0));
  EXPECT_TRUE(shows(vm(), 19, 2, "                             if the data is unavailable.", 11, 0));
  EXPECT_TRUE(shows(vm(), 21, 4, "ZR DATA AVAILABLE", 14, 0));
  EXPECT_TRUE(shows(vm(), 21, 22, std::string(20, ' '))) << "the user list is gone";
}

TEST_F(SignedOn, PrintBlinksWhileItIsExplained) {
  to_prompt(5);
  // 16 is colour 0 with the blink bit added, on the background 15 of a highlighted key. The second
  // run checks that one prompt later the label is steady again.
  EXPECT_TRUE(shows(vm(), 19, 60, "PRINT", 16, 15));
  EXPECT_TRUE(shows(vm(), 12, 2, "The ", 12, 0));
  EXPECT_TRUE(shows(vm(), 12, 6, "PRINT ", 15, 0));
  EXPECT_TRUE(shows(vm(), 15, 2, "          controllers.", 12, 0));

  restart();
  to_prompt(6);
  EXPECT_TRUE(shows(vm(), 19, 60, "PRINT", 15, 0));
  EXPECT_TRUE(shows(vm(), 16, 2, "The next three keys are not on the one-minute screen, but", 14, 0));
}

TEST_F(SignedOn, ExitBackAndAbortAreExplainedInTheirColours) {
  to_prompt(7);
  EXPECT_TRUE(shows(vm(), 16, 2, " EXIT  ", 15, 0));
  // Each line is compared piece by piece because the colour changes within it: 15 for the key's
  // name, 2 for the sentence and 14 for the emphasised words.
  EXPECT_TRUE(shows(vm(), 16, 9, "returns you to the one-minute screen from wherever in the system", 2, 0));
  EXPECT_TRUE(shows(vm(), 17, 23, "It also processes edited and augmented data.", 14, 0));
  EXPECT_TRUE(shows(vm(), 19, 56, "and", 14, 0));
  EXPECT_TRUE(shows(vm(), 22, 2, " ABORT ", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 5, "system data,", 14, 0));
  EXPECT_TRUE(shows(vm(), 23, 17, " and returns you to the one-minute screen.", 2, 0));
}

TEST_F(SignedOn, TheCloseTidiesTheScreenAndOffersTheChoice) {
  // The choice is still waiting when the script runs out, so the checks see the box together with
  // the tidied report above it.
  to_closing_choice();
  run();
  // 78 blanks cover columns 2 to 79, the whole row inside the frame, where the PRINT text began.
  EXPECT_TRUE(shows(vm(), 12, 2, std::string(78, ' '), 15, 0));
  EXPECT_TRUE(shows(vm(), 13, 2, "METAR KQZV 071356Z AUTO 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155 ", 15, 0))
      << "nothing of the PRINT text is left after the report";
  EXPECT_TRUE(shows(vm(), 14, 2, "T02110044 RVRNO" + std::string(55, ' '), 15, 0));
  // The box is 67 cells wide at its top, and its rows further down are checked over 56 cells.
  EXPECT_TRUE(shows(vm(), 15, 2, std::string(67, ' '), 15, 1));
  EXPECT_TRUE(shows(vm(), 16, 2, " This concludes the overview of the OID and the one-minute screen. ", 15, 1));
  EXPECT_TRUE(shows(vm(), 21, 2, "          (C) to Continue to the next section, or       ", 15, 1));
  EXPECT_TRUE(shows(vm(), 23, 2, std::string(56, ' '), 15, 1));
  EXPECT_TRUE(shows(vm(), 2, 19, "1405Z", 14, 0)) << "the clock runs while the choice waits";
}

TEST_F(SignedOn, LowerCaseCIsIgnoredAndCStartsSection3WhereF2StillWorks) {
  to_closing_choice();
  // The program receives "c" here and must go on waiting, so the box is still there after a
  // second.
  device.keys("C").wait(1);  // Shift+C: "c" with Caps Lock on
  run();
  EXPECT_TRUE(shows(vm(), 16, 2, " This concludes the overview", 15, 1));

  restart();
  to_closing_choice();
  device.keys("c");
  const auto result = run();
  // Section 3 begins within the same program, so no second name may appear in the list.
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  EXPECT_EQ(result.shared.trainee_initials, "ABC") << "section 3 runs with the trainee signed on";
  // Tests that the box has gone without relying on what section 3 draws in its place.
  EXPECT_NE(text_at(vm(), 16, 2, 28), " This concludes the overview") << screen_dump(vm());

  // F2 in the section 3 that "C" started still goes back to the main menu.
  restart();
  to_closing_choice();
  // The first wait lets section 3 get under way before F2; the second leaves time for the return
  // and for the menu to be drawn.
  device.keys("c").wait(3).key(console::key::function(2)).wait(3);
  const auto back = run();
  EXPECT_EQ(back.programs, (std::vector<std::string>{"vesksup", "vesktut"})) << screen_dump(vm());
  // F2 hands back the number 1 but keeps the initials, so the trainee stays known in the main
  // menu.
  EXPECT_EQ(back.shared.section_number, 1);
  EXPECT_EQ(back.shared.trainee_initials, "ABC");
  EXPECT_TRUE(shows(vm(), 3, 30, "The VESK tutorial main menu ")) << screen_dump(vm());
}

// The whole of section 2 as a trainee walks it: VESKTUT's main menu, choice 2,
// the lessons and the sign-on in VESKSUP, and "M" back to the main menu.
TEST_F(SignedOn, WalksFromTheMainMenuThroughSection2AndBack) {
  device.video().keyboard_flags = 0;  // VESKTUT sets the locks itself
  device.keys("2").wait(3);           // the chosen digit blinks for two seconds before the hand-over
  // VESKTUT has turned Caps Lock on by now, so "AB" arrives as "ab" and is stored with a trailing
  // blank. The "m" below arrives as the capital the choice asks for.
  signed_on("AB");
  enters(enters_to_closing_choice).keys("m").wait(3);
  console::SharedValues start;
  start.section_number = 1;
  const auto result = testing_support::walk(device, "vesktut", start);
  // VESKTUT is listed twice, once for the start and once for the return, which proves that the
  // menu on the screen is a new one and not the first left standing.
  EXPECT_EQ(result.programs, (std::vector<std::string>{"vesktut", "vesksup", "vesktut"})) << screen_dump(vm());
  EXPECT_EQ(result.shared.section_number, 1);
  EXPECT_EQ(result.shared.trainee_initials, "ab ");
  EXPECT_TRUE(shows(vm(), 3, 30, "The VESK tutorial main menu ")) << screen_dump(vm());
}

}  // namespace

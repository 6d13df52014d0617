// The text screens of section 1: the title, the name, what VESK measures, the
// offer of the sensor specifications, the peripherals, the OID and the close.
#include <gtest/gtest.h>

#include <string>

#include "section1_fixture.h"

namespace {

using namespace section1_testing;
using testing_support::row_text;
using testing_support::shows;

TEST_F(Section1, TitleStandsThenSlidesRightInFortyOneSteps) {
  // One second falls within the two seconds for which the title stands still.
  dev.wait(1);
  EXPECT_TRUE(run());
  EXPECT_TRUE(shows(vm(), 12, 30, "What is VESK?", 15, 0));

  // The last of the 41 steps writes at column 70; the end of the title wraps to the next row.
  testing_support::ScriptedDevice late;
  console::Console c(late);
  // Two seconds of standing, then 40 full steps and half of the next. The title starts at column
  // 30 and moves one column a step, so it is now at 70.
  late.wait(2 + (40 + 0.5) * tutorial::section1::slide_step_ms / 1000.0);
  EXPECT_THROW(tutorial::run_section1(c), testing_support::ScriptExhausted);
  // Eleven of the title's 13 characters fit in columns 70 to 80; the other two go to row 13.
  EXPECT_TRUE(shows(late.video(), 12, 70, "What is VES", 15, 0));
  EXPECT_TRUE(shows(late.video(), 13, 1, "K?", 15, 0));
  // Comparing the whole row also proves that each step erased what the one before had left behind.
  EXPECT_EQ(row_text(late.video(), 12), std::string(69, ' ') + "What is VES");
}

TEST_F(Section1, NameScreenSpellsVeskInBlinkingCapitals) {
  script_to(at_what_vesk_does);
  EXPECT_TRUE(run());
  const auto& v = vm();
  EXPECT_TRUE(shows(v, 3, 10, "VESK stands for ", 14, 1));
  const char* words[] = {"Versatile", "Environmental", "Sensor", "Kit"};
  for (int i = 0; i < 4; ++i) {
    const std::string word = words[i];
    // Colour 28 is 12 + 16, blinking light red. The capital and the rest of the word differ in
    // colour, so they are checked apart.
    EXPECT_TRUE(shows(v, 3 + i, 26, word.substr(0, 1), 28, 1));
    EXPECT_TRUE(shows(v, 3 + i, 27, word.substr(1), 14, 1));
  }
  EXPECT_TRUE(shows(v, 10, 5, "VESK is a state-of-the-art, automated weather observing system, designed", 15, 1));
  for (const int row : {11, 12}) {  // the two credit lines start at column 5
    EXPECT_TRUE(shows(v, row, 1, "    ", -1, 1));
    // Four blanks and then a character that is not a space fix the start of the line at column 5.
    EXPECT_NE(v.cell(row, 5).code, ' ');
    // The expected text is read from the same screen, so this checks the colours of these cells
    // and leaves the wording open.
    EXPECT_TRUE(shows(v, row, 5, testing_support::text_at(v, row, 5, 40), 15, 1));
  }
  EXPECT_EQ(row_text(v, 13), "");
  EXPECT_EQ(row_text(v, 14), "");
  EXPECT_TRUE(shows(v, 15, 5, "VESK automatically monitors, processes, archives and reports weather", 15, 1));
  EXPECT_TRUE(shows(v, 18, 5, "operational status of the sensors.", 15, 1));
  EXPECT_TRUE(shows(v, 23, 1, "<ENTER>", 15, 1));
  EXPECT_EQ(v.cell(1, 1).bg, 1);
  // Together with the top left corner this shows that the blue reaches the right edge and down to
  // row 24.
  EXPECT_EQ(v.cell(24, 80).bg, 1);
}

TEST_F(Section1, NameWordsComeOneAtATime) {
  // The time of the title and its slide, plus half a second: the first word is up and the second
  // has yet to come.
  dev.wait(2 + 41 * tutorial::section1::slide_step_ms / 1000.0 + 0.5);
  EXPECT_TRUE(run());
  EXPECT_TRUE(shows(vm(), 3, 26, "V", 28, 1));
  EXPECT_EQ(row_text(vm(), 4), "");
}

TEST_F(Section1, BlueScreenScrollsUpAway) {
  script_to(at_what_vesk_does);
  // The first scroll comes at once, so five and a half steps make six scrolls.
  dev.key("\r").wait(5.5 * tutorial::section1::scroll_step_ms / 1000.0);  // six of the forty scrolls
  EXPECT_TRUE(run());
  // Six rows up from row 10, where the name screen put it.
  EXPECT_TRUE(shows(vm(), 4, 5, "VESK is a state-of-the-art", 15, 1));
  // The blue covered rows 1 to 24, so after six scrolls row 18 is the last blue one and the rows
  // fed in below are black.
  EXPECT_EQ(vm().cell(18, 1).bg, 1);
  EXPECT_EQ(vm().cell(19, 1).bg, 0);
  // The prompt stood on row 23 and would now be on row 17.
  EXPECT_EQ(row_text(vm(), 17), "");  // the prompt was erased before the scrolling
}

TEST_F(Section1, MeasuresListAndTheOffer) {
  script_to(at_offer);
  EXPECT_TRUE(run());
  const auto& v = vm();
  EXPECT_TRUE(shows(v, 1, 3, "VESK sensors automatically measure:", 12, 0));
  // Every main item, bullet and text alike, is white, also the first after each heading.
  for (const int row : {2, 3, 4, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23}) {
    EXPECT_TRUE(shows(v, row, 4, "∙", 15, 0)) << row;
    // The character set has two similar dots, 0xF9 and 0xFA, so the code itself is pinned too.
    EXPECT_EQ(v.cell(row, 4).code, 0xF9) << row;
  }
  EXPECT_TRUE(shows(v, 2, 5, " Sky condition below 12000 feet", 15, 0));
  EXPECT_TRUE(shows(v, 4, 5, " Present weather type (RA,SN) and intensity", 15, 0));
  EXPECT_TRUE(shows(v, 5, 6, "  - Obscurations (", 3, 0));
  EXPECT_TRUE(shows(v, 5, 24, "FG,BR,FZFG,HZ", 15, 0));
  EXPECT_TRUE(shows(v, 5, 37, ") inferred from Visibility and", 3, 0));
  EXPECT_TRUE(shows(v, 6, 6, "    Temperature/Dewpoint", 3, 0));
  EXPECT_TRUE(shows(v, 7, 25, "FZRA", 15, 0));
  EXPECT_TRUE(shows(v, 7, 29, ") at designated locations", 10, 0));
  EXPECT_TRUE(shows(v, 8, 6, "  - Thunderstorm/Lightning (", 13, 0));
  EXPECT_TRUE(shows(v, 9, 24, "BLSN", 15, 0));
  EXPECT_TRUE(shows(v, 10, 6, "    combination of multiple sensor outputs.", 11, 0));
  EXPECT_TRUE(shows(v, 14, 5, " Precipitation amount", 15, 0));
  EXPECT_EQ(row_text(v, 15), "");
  EXPECT_TRUE(shows(v, 16, 3, "In addition, VESK also calculates:", 12, 0));
  EXPECT_TRUE(shows(v, 17, 4, "∙ Station Pressure", 15, 0));
  EXPECT_TRUE(shows(v, 23, 4, "∙ Magnetic Wind Direction", 15, 0));
  // The offer is laid over the right half of the list, from column 40, and leaves the items to its
  // left in place.
  EXPECT_TRUE(shows(v, 20, 40, " Press S to see the VESK     ", 14, 5));
  EXPECT_TRUE(shows(v, 21, 40, " Sensor Specifications or    ", 14, 5));
  EXPECT_TRUE(shows(v, 22, 40, " any other key to continue...", 14, 5));
}

TEST_F(Section1, KeysTypedBeforeTheOfferAreThrownAway) {
  script_to(at_what_vesk_does);
  // If this S were kept until the offer, it would open the specifications, as the next test shows.
  // The offer must therefore still be standing after the long wait.
  dev.key("\r").wait(3).keys("s").wait(plenty);  // an S while the list is still coming
  EXPECT_TRUE(run());
  // Text mode rules out that the S was taken as any other key, which would have led on to the
  // drawn lesson.
  EXPECT_EQ(vm().mode, console::ScreenMode::text);
  EXPECT_TRUE(shows(vm(), 20, 40, " Press S to see the VESK     ", 14, 5));
  EXPECT_TRUE(shows(vm(), 23, 5, " Magnetic Wind Direction", 15, 0));
}

TEST_F(Section1, CapitalSOpensTheSpecificationsAndEscGoesOn) {
  script_to(at_offer);
  dev.keys("s").wait(1);  // the plain S key gives "S" with Caps Lock on
  EXPECT_TRUE(run());
  EXPECT_TRUE(shows(vm(), 23, 3, "Use the arrow keys to view a sensor's specifications; Press <ESC> to exit.", 15, 0));
  EXPECT_TRUE(shows(vm(), 4, 54, "Wind Sensor", 15, 0));

  // A second run from the start, now with Escape after the S. It needs its own device and console
  // because the first script is used up.
  testing_support::ScriptedDevice again;
  console::Console c(again);
  // The fixture sets the flags on its own console only. Without Caps Lock the plain key would give
  // a small s, which skips the specifications.
  c.set_keyboard_flags(0xE0);
  for (int i = 0; i < at_offer; ++i) again.wait(plenty).key(moves_on[i]);
  again.wait(plenty).keys("s").wait(1).key("\x1b").wait(plenty);
  EXPECT_THROW(tutorial::run_section1(c), testing_support::ScriptExhausted);
  // Escape leads on to the drawn lesson, not back to the offer.
  EXPECT_EQ(again.video().mode, console::ScreenMode::graphics);
  EXPECT_TRUE(shows(again.video(), 7, 13, "DCP", 10, 0));
}

TEST_F(Section1, LowerCaseSSkipsTheSpecifications) {
  script_to(at_offer);
  // Shift and Caps Lock cancel each other out. The small s counts as any other key, so this ends
  // where x would.
  dev.keys("S").wait(plenty);  // Shift+S gives "s" with Caps Lock on
  EXPECT_TRUE(run());
  EXPECT_EQ(vm().mode, console::ScreenMode::graphics);
  EXPECT_TRUE(shows(vm(), 7, 13, "DCP", 10, 0));
  EXPECT_TRUE(shows(vm(), 23, 1, "<ENTER>", 15, 0));
}

TEST_F(Section1, PeripheralsBannerAndList) {
  script_to(at_peripherals);
  EXPECT_TRUE(run());
  const auto& v = vm();
  // The lesson before this ran in graphics mode, so the section has to have switched back.
  ASSERT_EQ(v.mode, console::ScreenMode::text);
  // The banner is 70 columns wide, from 3 to 72, which leaves 2 black columns on its left and 8 on
  // its right.
  const std::string seventy(70, ' ');
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(shows(v, row, 1, "  ", 7, 0));
    EXPECT_TRUE(shows(v, row, 73, "        ", 7, 0));
  }
  EXPECT_TRUE(shows(v, 1, 3, seventy, 15, 5));
  EXPECT_TRUE(shows(v, 2, 3, "  After data is processed in the ACU, its output is sent to the last  ", 15, 5));
  EXPECT_TRUE(shows(v, 3, 3, "  major component of VESK -                                           ", 15, 5));
  EXPECT_TRUE(shows(v, 4, 3, "                          The Peripherals Set                         ", 10, 5));
  EXPECT_TRUE(shows(v, 5, 3, seventy, 10, 5));
  EXPECT_TRUE(shows(v, 6, 1, std::string(80, ' '), 7, 0));
  EXPECT_TRUE(shows(v, 8, 5, "The Peripherals Set consists of:", 10, 0));
  // The cells below still record colour 4; the palette entry changes how that colour looks on the
  // screen, so it has to be checked separately.
  EXPECT_EQ(v.palette[4], 44);
  EXPECT_EQ(row_text(v, 9), "");
  EXPECT_TRUE(shows(v, 10, 7, "- The Operator Interface Devices (OID) ", 4, 0));
  EXPECT_TRUE(shows(v, 11, 7, "- Monochrome Video Display Units (VDU)", 4, 0));
  EXPECT_TRUE(shows(v, 12, 7, "- Airline Displays", 4, 0));
  EXPECT_TRUE(shows(v, 13, 7, "- Other Agency Provided Equipment, which", 4, 0));
  EXPECT_TRUE(shows(v, 14, 7, "  is used by Air Traffic Controllers", 4, 0));
  EXPECT_TRUE(shows(v, 23, 1, "<ENTER>", 15, 0));
}

TEST_F(Section1, OidPointsToTheOneMinuteScreen) {
  script_to(at_oid);
  EXPECT_TRUE(run());
  const auto& v = vm();
  EXPECT_TRUE(shows(v, 10, 7, "- ", 4, 0));
  // The item is written again in yellow over the red one, while its dash keeps colour 4.
  EXPECT_TRUE(shows(v, 10, 9, "The Operator Interface Devices (OID)", 14, 0));
  EXPECT_TRUE(shows(v, 11, 7, "- Monochrome Video Display Units (VDU)", 4, 0));
  EXPECT_TRUE(shows(v, 17, 1, "The OID displays the current", 14, 0));
  EXPECT_TRUE(shows(v, 19, 1, "and is your primary       ", 14, 0));
  EXPECT_TRUE(shows(v, 20, 1, "interactive device.", 14, 0));
  // A dashed line runs from the item to the corner at column 62, 13 characters from column 50.
  EXPECT_TRUE(shows(v, 10, 50, "- - - - - - ┐", 11, 0));
  // From the corner the line goes down column 62 on every second row, and the rows between stay
  // blank, until it meets the box on row 18.
  for (const int row : {12, 14, 16}) EXPECT_TRUE(shows(v, row, 62, "│", 11, 0));
  for (const int row : {11, 13, 15}) EXPECT_TRUE(shows(v, row, 62, " "));
  EXPECT_TRUE(shows(v, 18, 56, "┌────────────┐", 11, 0));
  EXPECT_TRUE(shows(v, 20, 56, "│  Minute    │", 11, 0));
  EXPECT_TRUE(shows(v, 22, 56, "└────────────┘", 11, 0));
  EXPECT_TRUE(shows(v, 23, 1, "<ENTER>", 15, 0));
}

TEST_F(Section1, CloseScrollsFiveRowsAndOffersTheWayOn) {
  script_to(at_close);
  EXPECT_TRUE(run());
  const auto& v = vm();
  // The OID screen moved up five rows; the blue note covers the left of rows 11-16.
  EXPECT_TRUE(shows(v, 5, 9, "The Operator Interface Devices (OID)", 14, 0));
  // The box moved from rows 18-22 to rows 13-17.
  EXPECT_TRUE(shows(v, 13, 56, "┌────────────┐", 11, 0));
  EXPECT_TRUE(shows(v, 17, 56, "└────────────┘", 11, 0));
  EXPECT_TRUE(shows(v, 11, 1, " Because the OID, with its one-minute screen, ", 15, 1));
  EXPECT_TRUE(shows(v, 15, 1, " discuss it in the next section.              ", 15, 1));
  // The note is 46 columns wide and closes with an empty blue line.
  EXPECT_TRUE(shows(v, 16, 1, std::string(46, ' '), 15, 1));
  EXPECT_TRUE(shows(v, 18, 1, " Press (M) for the main menu,", 15, 0));
  EXPECT_TRUE(shows(v, 19, 1, "       (C) to continue to the next section, or", 15, 0));
  EXPECT_TRUE(shows(v, 20, 1, "       F10 to EXIT the program.", 15, 0));
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(row_text(v, row), "");
}

TEST_F(Section1, LowerCaseLettersAreIgnoredAtTheClose) {
  script_to(at_close);
  dev.keys("MC").wait(plenty);  // Shift+M and Shift+C: "m" and "c"
  EXPECT_TRUE(run());
  // No request to start the other program was made.
  EXPECT_FALSE(chain);
  // The keys were really taken from the script, so the screen is unchanged because they were
  // ignored, not because they were still waiting.
  EXPECT_TRUE(dev.script_done());
  EXPECT_TRUE(shows(vm(), 18, 1, " Press (M) for the main menu,", 15, 0));
}

TEST_F(Section1, CContinuesToSectionTwoInTheOtherProgram) {
  script_to(at_close);
  // With Caps Lock on these arrive as X and C. The X is ignored and the C ends the run, so no wait
  // is needed after it.
  dev.keys("xc");
  // False means that the section handed over before the script ran out.
  EXPECT_FALSE(run());
  // The request is read through the optional below, so the test must stop here if it is empty.
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->program_path, "/opt/vesk/vesksup");
  const auto handed = console::decode_handover(chain->handover);
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->section_number, 2);
  // The first line of the choice stood on this row.
  EXPECT_EQ(row_text(vm(), 18), "");  // the screen was cleared first
}

TEST_F(Section1, MOpensTheMainMenu) {
  script_to(at_close);
  // With Caps Lock on, the plain key gives the capital M that the choice asks for.
  dev.keys("m").wait(plenty);
  EXPECT_TRUE(run());
  // The menu opens within the same program, unlike the way to section 2.
  EXPECT_FALSE(chain);
  EXPECT_TRUE(shows(vm(), 3, 30, "The VESK tutorial main menu ", 4, 0));
  EXPECT_EQ(row_text(vm(), 18).find("Press (M)"), std::string::npos);
}

// A trap that stands in for F2's way back to the main menu.
struct LeftForMainMenu {};

TEST_F(Section1, F2IsOffDuringTheDrawnLessonOnly) {
  int fired = 0;
  // The throw leaves the section at once. run() catches neither this type nor a base of it, so it
  // reaches the test. The count goes up first because nothing after the throw would run.
  con.on_function_key(2, [&] {
    ++fired;
    throw LeftForMainMenu{};
  });
  con.enable_function_key(2);
  const std::string f2 = console::key::function(2);
  for (int i = 0; i < at_peripherals; ++i) {
    dev.wait(plenty);
    // Pressed in addition to the key that moves on, so the lesson continues whether or not F2 is
    // ignored here.
    if (i == at_dcp) dev.key(f2);                // at the first prompt of the lesson
    // At the arrows F2 takes the place of the x: it must end them like any key without setting off
    // the trap.
    dev.key(i == at_arrows ? f2 : moves_on[i]);  // F2 as the key that ends the arrows
  }
  // The lesson is over, so F2 must work again; the last wait is not reached.
  dev.wait(plenty).key(f2).wait(plenty);
  EXPECT_THROW(run(), LeftForMainMenu);
  // Three presses but one call: the two during the lesson did not set off the trap.
  EXPECT_EQ(fired, 1);
  // The trap sprang on the peripherals screen, so the section had come all the way through the
  // lesson.
  EXPECT_TRUE(shows(vm(), 8, 5, "The Peripherals Set consists of:", 10, 0));
}

}  // namespace

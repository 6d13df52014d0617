// Signing on in section 2: SIGN, the initials, the password and the user list.
#include <gtest/gtest.h>

#include <string>

#include "section2_fixture.h"
#include "support/screen.h"

namespace {

// Columns 3-50 of a row of the work area, where the user list stands.
std::string list_row(const console::VideoMemory& vm, int row) { return testing_support::text_at(vm, row, 3, 48); }
// Fills a row out to the 48 cells that list_row() returns, so a comparison also proves the rest of
// the row blank. The text must not exceed 48 characters, because the subtraction is unsigned.
std::string padded(std::string text) { return text.append(48 - text.size(), ' '); }

using section2_testing::Section2;
using testing_support::screen_dump;
using testing_support::shows;
using testing_support::text_at;

class SignOn : public Section2 {};

TEST_F(SignOn, AWrongKeyAtTheSignRequestShowsTheHint) {
  to_sign_request();
  run();
  EXPECT_TRUE(shows(vm(), 16, 40, " Press the SIGN key on your numeric  ", 12, 15));
  EXPECT_TRUE(shows(vm(), 17, 72, "...  ", 20, 15));

  // SIGN is the 1 on the keypad, so neither of these keys signs on.
  to_sign_request().keypad('2').keys("x");
  run();
  // The box beside the arrow is wiped, and the hint appears further down, on rows 20 to 22.
  EXPECT_TRUE(shows(vm(), 16, 40, std::string(38, ' '), 15, 0));
  EXPECT_TRUE(shows(vm(), 20, 3, " Now strike the SIGN key, which corresponds", 13, 0));
  EXPECT_TRUE(shows(vm(), 21, 3, " to the 1 or END key on your numeric keypad    ", 13, 0));
  EXPECT_TRUE(shows(vm(), 22, 3, std::string(47, ' '), 13, 0));
  EXPECT_TRUE(shows(vm(), 23, 50, "└─────> ", 15, 0)) << "the arrow's end beside the hint stays";
}

TEST_F(SignOn, SignHighlightsItsCellAndShowsTheBanner) {
  to_initials();
  run();
  EXPECT_TRUE(shows(vm(), 23, 60, "SIGN ", 0, 15));
  EXPECT_TRUE(shows(vm(), 15, 2, "*  WARNING:  USER HAS ACCESSED A NATIONAL AGENCY COMPUTER *", 6, 0));
  EXPECT_TRUE(shows(vm(), 17, 2, "*            FINES OR IMPRISONMENT                        *", 6, 0));
  EXPECT_TRUE(shows(vm(), 22, 10, "Enter your 2 or 3 initials and strike <ENTER>", 14, 0));
  EXPECT_TRUE(shows(vm(), 19, 3, "       ENTER YOUR INITIALS    ", 15, 0));
  // The field starts as four cells, columns 33 to 36, with the cursor on the first.
  EXPECT_TRUE(shows(vm(), 19, 33, "    ", 10, 11));
  EXPECT_EQ(vm().cursor.row, 19);
  EXPECT_EQ(vm().cursor.col, 33);
  EXPECT_TRUE(vm().cursor.visible);
}

// Initials typed (as the keys give them without Caps Lock, so "AB" is ab in lower
// case) and what the screen shows once the script has run out.
TEST_F(SignOn, InitialsAreCheckedAsTheTerminalChecksThem) {
  struct Case {
    const char* typed;
    const char* message;  // on row 23, or "" for none
  };
  // A digit and a missing second letter each have their own message, while ENTER on an empty entry
  // gives none.
  const Case cases[] = {
      {"A1\r", "INITIALS CAN ONLY BE CHARACTERS"},
      {"A\r", "MUST BE 2 OR 3 INITIALS"},
      {"\r", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    restart();
    to_initials().keys(c.typed);
    run();
    // The expected text is filled with blanks and cut to 31 cells. The 23 characters of the second
    // message are thus followed by eight blanks, and an empty message asks for a wholly blank
    // stretch.
    EXPECT_EQ(text_at(vm(), 23, 2, 31), (std::string(c.message) + std::string(31, ' ')).substr(0, 31))
        << screen_dump(vm());
    if (*c.message) {
      EXPECT_TRUE(shows(vm(), 23, 2, c.message, 12, 0));
      // An assertion that stops the test, because the next line reads the first tone.
      ASSERT_EQ(device.tones.size(), 1U);
      EXPECT_EQ(device.tones[0].frequency, 0);
    }
  }
}

TEST_F(SignOn, AfterAnErrorTheMessageGoesAndAFreshEntryStarts) {
  // Two refused entries in a row, each given four seconds for its message to go, and then the
  // first letter of a third.
  to_initials().keys("A1\r").wait(4).keys("A\r").wait(4).keys("X");
  run();
  EXPECT_TRUE(shows(vm(), 23, 2, std::string(35, ' ')));
  // Shown in lower case: the echo follows the key, and capitals appear once ENTER has accepted the
  // entry.
  EXPECT_TRUE(shows(vm(), 19, 33, "x", 0, 11));
  EXPECT_TRUE(shows(vm(), 19, 34, "   ", 10, 11)) << "the field is written again and holds only the new entry";
}

// A refused entry that reached past the field is erased as far as its echo went
// (the digit last in the room the echo has, column 57): the prompt comes back on a
// row just as it was first drawn.
TEST_F(SignOn, ARefusedLongEntryLeavesTheRowAsThePromptDrewIt) {
  to_initials();
  run();
  const std::string first_text = text_at(vm(), 19, 1, 80);
  const std::string first_colours = testing_support::colours_at(vm(), 19, 1, 80);
  for (const std::string typed : {"abcd1", "abcdefghijklmnopqrstuvwx1"}) {
    SCOPED_TRACE(typed);
    restart();
    to_initials().keys(typed + "\r").wait(4);
    run();
    EXPECT_EQ(text_at(vm(), 19, 1, 80), first_text) << screen_dump(vm());
    EXPECT_EQ(testing_support::colours_at(vm(), 19, 1, 80), first_colours);
    EXPECT_EQ(vm().cursor.col, 33);
  }
}

TEST_F(SignOn, AcceptedInitialsAreShownInCapitalsAndStoredAsTyped) {
  struct Case {
    const char* typed;  // as the keys give them without Caps Lock
    const char* shown;
    const char* stored;
  };
  // Storage keeps the case and the blanks as entered: two letters are filled up to three with a
  // trailing blank, a leading blank counts as one of the three, and six letters are kept uncut. On
  // the screen all four entries are in capitals.
  const Case cases[] = {
      {"AB", "AB", "ab "},
      {" AB", " AB", " ab"},
      {"abc", "ABC", "ABC"},
      {"ABCDEF", "ABCDEF", "abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    restart();
    to_initials().keys(std::string(c.typed) + "\r");
    const auto result = run();
    EXPECT_TRUE(shows(vm(), 19, 33, c.shown, 0, 11));
    EXPECT_EQ(result.shared.trainee_initials, c.stored);
    EXPECT_TRUE(shows(vm(), 10, 54, "program is ", 14, 12));
    EXPECT_TRUE(shows(vm(), 10, 65, "TOLM", 15, 12));
    EXPECT_TRUE(shows(vm(), 21, 3, "       ENTER PASSWORD         ", 15, 0));
    EXPECT_TRUE(shows(vm(), 21, 33, std::string(12, ' '), 2, 11));
  }
}

TEST_F(SignOn, InitialsLongerThanTheRowStopBeforeTheMenuGrid) {
  to_initials().keys(std::string(40, 'q'));
  run();
  // Columns 33 to 57 take 25 of the 40 letters. Column 58 stays blank and holds the cursor, and
  // the grid line stands in column 59.
  EXPECT_EQ(text_at(vm(), 19, 33, 26), std::string(25, 'Q') + " ");
  EXPECT_EQ(text_at(vm(), 19, 59, 1), "│");
  EXPECT_EQ(vm().cursor.col, 58);
}

class Password : public Section2 {
 protected:
  // Queues the sign-on up to the password with initials that are accepted. It returns the device
  // so that a test can add its password to the same chain, and it runs nothing.
  testing_support::ScriptedDevice& at_password() { return to_initials().keys("abc\r"); }
  // Reads 13 cells, one more than the 12 of the empty field, so that a mark just past the field is
  // seen too.
  std::string field() { return text_at(vm(), 21, 33, 13); }
};

TEST_F(Password, EchoesAsterisksAndIgnoresDigitsAndOtherKeys) {
  // Letters alone count: t, o and l give three asterisks, while the 1, the left arrow and the
  // minus sign give none.
  at_password().keys("t1o").key(console::key::extended(console::scan::left)).keys("-l");
  run();
  EXPECT_TRUE(shows(vm(), 21, 33, "***", 0, 11));
  EXPECT_EQ(field(), "***          ");
  EXPECT_FALSE(vm().cursor.visible);
}

TEST_F(Password, BackspaceRemovesTheLastAsteriskAndDoesNothingOnAnEmptyEntry) {
  // The first Backspace meets an empty entry and must not move the cursor left of column 33; the
  // second takes back the t.
  at_password().key(console::key::backspace).keys("t").key(console::key::backspace);
  run();
  EXPECT_EQ(field(), std::string(13, ' '));
  EXPECT_TRUE(shows(vm(), 21, 33, " ", 0, 11));
  EXPECT_EQ(vm().cursor.col, 33);
}

TEST_F(Password, AsterisksStopBeforeTheMenuGridAndAFailedTryErasesThemAll) {
  at_password();
  run();
  const std::string grid = text_at(vm(), 21, 59, 22);
  const std::string grid_colours = testing_support::colours_at(vm(), 21, 59, 22);
  ASSERT_EQ(grid.substr(0, 3), "│");

  restart();
  at_password().keys(std::string(40, 'x'));
  run();
  EXPECT_TRUE(shows(vm(), 21, 33, std::string(26, '*'), 0, 11)) << "the echo ends at column 58";
  EXPECT_EQ(text_at(vm(), 21, 59, 22), grid) << "the menu grid is left alone";
  EXPECT_EQ(testing_support::colours_at(vm(), 21, 59, 22), grid_colours);

  restart();
  at_password().keys(std::string(40, 'x') + "\r").wait(1.5);
  run();
  EXPECT_TRUE(shows(vm(), 21, 33, std::string(12, ' '), 2, 11));
  EXPECT_TRUE(shows(vm(), 21, 45, std::string(14, ' '), 15, 0)) << "no asterisk of the failed try is left";
  EXPECT_EQ(text_at(vm(), 21, 59, 1), "│");
}

TEST_F(Password, AWrongPasswordIsRefusedAndTheFieldStartsAgain) {
  at_password().keys("tolx\r");
  run();
  EXPECT_TRUE(shows(vm(), 23, 2, "ILLEGAL PASSWORD.", 12, 0));

  restart();
  at_password().keys("tolx\r").keys("t");
  run();
  EXPECT_TRUE(shows(vm(), 23, 2, "ILLEGAL PASSWORD.", 12, 0)) << "the message stays during the next try";
  // A single asterisk means that the four of the refused entry were wiped.
  EXPECT_EQ(field(), "*            ");
}

TEST_F(Password, AcceptedPasswordsRepairTheReportAndShowTheUserList) {
  // Every letter is kept, also past the field: the long entry is TOLM again after nine Backspaces.
  const char* passwords[] = {"tolm\r",   "TOLM\r",        "tolx\bm\r",
                             "\rtolm\r", "tolx\b\bl m\r", "tolmabcdefghi\b\b\b\b\b\b\b\b\b\r"};
  // Besides both cases of the letters, the entries cover a corrected last letter, an ENTER on an
  // empty field before the real entry, a blank that is ignored, and 13 letters cut back to four by
  // nine Backspaces.
  for (const char* typed : passwords) {
    SCOPED_TRACE(typed);
    restart();
    at_password().keys(typed);
    run();
    EXPECT_TRUE(shows(vm(), 13, 2, "METAR KQZV 071356Z AUTO 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155", 15, 0))
        << "the report line reads as before the hint box covered it";
    // The report is 70 characters long and ends in column 71; the eight cells after it must hold
    // nothing of the hint box.
    EXPECT_EQ(text_at(vm(), 13, 72, 8), std::string(8, ' '));
    EXPECT_TRUE(shows(vm(), 14, 2, "T02110044 RVRNO", 15, 0));
    EXPECT_TRUE(shows(vm(), 9, 54, std::string(25, ' ')));
    EXPECT_TRUE(shows(vm(), 15, 2, std::string(60, ' ')));
    EXPECT_EQ(list_row(vm(), 18), padded("          OID1 ABC (OBS)        OID5 ABC (TEC)"));
  }
}

TEST_F(Password, TheSecondPasswordPlaysItsFanfareAndSignsOn) {
  at_password().keys("braxtel\r").wait(4);
  // Read before run() plays the keys, so the fanfare has to be the first thing the run adds to the
  // tones.
  const auto before = device.tones.size();
  run();
  ASSERT_GE(device.tones.size(), before + 61);
  // The 61 tones rise in steps of 10, from 440 to 1040.
  for (int i = 0; i < 61; ++i) EXPECT_EQ(device.tones[before + i].frequency, 440 + 10 * i);
  EXPECT_TRUE(shows(vm(), 2, 30, std::string(15, ' ')));
  EXPECT_EQ(list_row(vm(), 18), padded("          OID1 ABC (OBS)        OID5 ABC (TEC)"));
}

TEST_F(Password, WayToGoBlinksWhileTheFanfarePlays) {
  // No wait is queued after ENTER, so the script ends with the banner still up; four seconds later
  // it is gone, as the test above shows.
  at_password().keys("braxtel\r");
  run();
  EXPECT_TRUE(shows(vm(), 2, 30, "WAY TO GO!!!", 28, 0));
}

TEST_F(SignOn, TheUserListLinesUpWithTwoAndThreeInitials) {
  struct Case {
    const char* typed;
    const char* row18;
  };
  // The list shows at most three initials, in capitals and without outer blanks. With two, the
  // rest of row 18 moves one cell left: OID5 starts in column 34 instead of 35. The name at OID5
  // is ABC whatever was typed.
  const Case cases[] = {
      {"abc", "          OID1 ABC (OBS)        OID5 ABC (TEC)"},
      {"AB", "          OID1 AB (OBS)        OID5 ABC (TEC)"},
      {" AB", "          OID1 AB (OBS)        OID5 ABC (TEC)"},
      {"ABCDEF", "          OID1 ABC (OBS)        OID5 ABC (TEC)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    restart();
    signed_on(c.typed);
    run();
    EXPECT_EQ(list_row(vm(), 18), padded(c.row18));
    EXPECT_TRUE(shows(vm(), 18, 13, "OID1 ", 6, 0));
    EXPECT_EQ(list_row(vm(), 19), padded("          OID2 TNR (ATC)        OID6"));
    EXPECT_EQ(list_row(vm(), 20), padded("          OID3                  OID7"));
    EXPECT_EQ(list_row(vm(), 21), padded("          OID4 KYP (SYS)        OID8"));
    EXPECT_TRUE(shows(vm(), 21, 35, "OID8", 6, 0));
  }
}

}  // namespace

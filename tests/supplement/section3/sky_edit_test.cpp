/*
 * Checks the lesson on editing the sky condition by running it against input queued in advance and
 * then comparing screen cells, colours, cursor and click count. A test first puts its whole
 * sequence of keys and waits on the scripted device, then starts the lesson, which consumes it.
 * When the queue is empty, ScriptExhausted breaks out of the lesson and the screen stays as it
 * stood at that moment. The fixture puts the screen and the introduction's input in place
 * beforehand, so a test's own keys reach the sky field.
 */
#include "section3_fixture.h"
#include "support/case_name.h"

namespace {

using namespace section3_testing;
using section3_script::enter;

class SkyEdit : public Section3Screen {
 protected:
  // The introduction's input is queued last here but still ahead of anything a test adds; keys
  // queued before it would be taken by the introduction instead of the field.
  SkyEdit() {
    after_tornadic_event();
    redraw_one_minute_screen(con, state);
    con.reset_text_window();
    section3_script::sky_edit_introduction(device);
  }
  void type_entry(const std::string& typed) { enter(device.keys(typed)).wait(1); }
  // The exception is part of the expected course: it shows that the lesson was still asking for
  // input. A lesson that returned by itself would fail here.
  void run_until_script_ends() { EXPECT_THROW(sky_edit_lesson(con, state), ScriptExhausted); }
};

TEST_F(SkyEdit, TheSkyFieldIsHighlightedUnderTheEditMenu) {
  device.wait(5);
  run_until_script_ends();
  // Six characters and 41 blanks make 47 cells, columns 17 to 63, so the highlight is checked over
  // the full width of the field.
  EXPECT_TRUE(shows(vm(), 4, 17, "OVC003" + std::string(41, ' '), 0, 11));
  EXPECT_TRUE(shows(vm(), 17, 67, "EDIT", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 74, "PREV ", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 74, "NEXT ", 15, 0));
  EXPECT_TRUE(shows(vm(), 18, 3, "CLR   ", 15, 0));
  EXPECT_TRUE(shows(vm(), 20, 3, "Remember that ", 12, 0));
  EXPECT_TRUE(shows(vm(), 20, 36, "\"clear below 12,000", 12, 0));
  EXPECT_EQ(vm().cursor.row, 4);
  EXPECT_EQ(vm().cursor.col, 17);
  EXPECT_TRUE(vm().cursor.visible);
}

struct EntryCase {
  std::vector<std::string> entries;  // typed as the keys produce them without Caps Lock
  std::string field;                 // what the sky field shows afterwards
  std::string message;               // at (23,2); empty for none
};

class SkyEntry : public SkyEdit, public testing::WithParamInterface<EntryCase> {};

TEST_P(SkyEntry, EveryEntryButClrIsAnsweredWithClickMessageAndHint) {
  const auto& c = GetParam();
  for (const auto& entry : c.entries) type_entry(entry);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 4, 17, c.field, 0, 11));
  if (!c.message.empty()) {
    EXPECT_TRUE(shows(vm(), 23, 2, c.message, 12, 0));
  }
  // Blanks are checked from the end of the message up to column 58. The 28 characters of the CLR
  // message leave 29 blanks from column 30; with no message, all 57 cells must be blank.
  EXPECT_TRUE(shows(vm(), 23, 2 + static_cast<int>(c.message.size()), std::string(57 - c.message.size(), ' ')));
  EXPECT_TRUE(shows(vm(), 19, 5, "Type ", 14, 0));
  EXPECT_TRUE(shows(vm(), 19, 10, "CLR   ", 15, 0));
  EXPECT_TRUE(shows(vm(), 20, 5, "to the end, if necessary", 14, 0));
  EXPECT_EQ(clicks(), static_cast<int>(c.entries.size()));
}

// Typing replaces cells in place, so "clr" over OVC003 leaves CLR003, while six blanks wipe the
// code out.
INSTANTIATE_TEST_SUITE_P(
    Entries, SkyEntry,
    testing::Values(EntryCase{{"clr"}, "CLR003   ", "IMPROPER CHARACTER AFTER CLR"},
                    EntryCase{{"bkn"}, "BKN003   ", ""},  // valid: the field text stays OVC003
                    EntryCase{{"bkn", "clr"}, "CLR003   ", "IMPROPER CHARACTER AFTER CLR"},
                    EntryCase{{"xyz"}, "XYZ003   ", "INVALID SKY CODE SYMBOL: XYZ003"},
                    EntryCase{{"xyz", "xyz"}, "XYZ003   ", ""},  // the rejected entry is now the field text
                    EntryCase{{""}, "OVC003   ", ""}, EntryCase{{"      "}, "         ", ""},
                    EntryCase{{"bkn030 cb"}, "BKN030 CB", "INVALID SKY CODE SYMBOL: BKN030 CB"},
                    EntryCase{{"ab\b\b"}, "OVC003   ", ""}),
    [](const auto& info) {
      std::string typed;
      for (const auto& entry : info.param.entries) typed += (typed.empty() ? "" : "_then_") + entry;
      return testing_support::case_name(typed);
    });  // Backspace gives back what stood beneath

TEST_F(SkyEdit, TypingStaysInsideTheField) {
  device.keys(std::string(60, 'a')).wait(1);
  run_until_script_ends();
  // Sixty keys meet 47 cells: the surplus 13 are dropped and the cursor stops in column 64, just
  // past the field.
  EXPECT_TRUE(shows(vm(), 4, 17, std::string(47, 'A'), 0, 11));
  EXPECT_TRUE(shows(vm(), 4, 64, " "));
  EXPECT_EQ(vm().cursor.col, 64);
}

TEST_F(SkyEdit, ClrPutsTheSkyInManualModeAndMovesToVisibility) {
  // Two blanks, CLR and three blanks cover all six cells of OVC003, so no 003 is left behind CLR.
  // The field then shows CLR from column 17, without the leading blanks.
  type_entry("  clr   ");
  device.wait(2);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 4, 2, "*", 15, 0));
  EXPECT_TRUE(shows(vm(), 4, 17, "CLR" + std::string(45, ' '), 15, 0));
  EXPECT_TRUE(shows(vm(), 6, 17, "10SM  ", 0, 11));
  EXPECT_TRUE(shows(vm(), 21, 46, "EXIT ", 15, 0));
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(vm().cursor.row, 6);
  EXPECT_TRUE(vm().cursor.visible);
}

TEST_F(SkyEdit, ExitLeavesTheFieldsAtRest) {
  type_entry("clr   ");
  device.wait(2).keypad('1').wait(3);
  run_until_script_ends();
  // The visibility field was black on 11 while it was being edited; the exit must return it to 15
  // on 0 and hide the cursor.
  EXPECT_TRUE(shows(vm(), 6, 17, "10SM  ", 15, 0));
  EXPECT_TRUE(shows(vm(), 4, 17, "CLR", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 67, "EDIT ", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 3, "key once again", 6, 0));
  EXPECT_FALSE(vm().cursor.visible);
}

TEST_F(SkyEdit, EditOnceAgainOpensTheMenuForRem) {
  type_entry("clr   ");
  device.wait(2).keypad('1').keypad('2').wait(2);
  run_until_script_ends();
  // CLR and 44 blanks again fill the 47 cells: the second EDIT highlights the whole field, now
  // with the accepted text.
  EXPECT_TRUE(shows(vm(), 4, 17, "CLR" + std::string(44, ' '), 0, 11));
  EXPECT_TRUE(shows(vm(), 21, 67, " REM ", 15, 0));
  EXPECT_TRUE(shows(vm(), 20, 15, "Now press the ", 14, 0));
  EXPECT_TRUE(vm().cursor.visible);
}

}  // namespace

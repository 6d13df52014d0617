// The menu grid and the waits of the simulated terminal.
#include "supplement/oid_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace {

using supplement::Menu;
using testing_support::ChainRequest;
using testing_support::ScriptedDevice;
using testing_support::ScriptExhausted;
using testing_support::shows;
using testing_support::text_at;

class MenuGrid : public ::testing::Test {
 protected:
  MenuGrid() {
    // With the Caps Lock bit set, a scripted "z" is read as "Z", and with the Num Lock bit set a
    // keypad digit arrives as a digit.
    device.video().keyboard_flags = 0xE0;  // Caps Lock and Num Lock on, as VESKTUT leaves them
    con.shared().other_program_path = "/opt/vesk/vesktut";
  }

  // Every label column of the grid and the title row filled with '~' in 7 on 0, so
  // that a cell a menu leaves alone still shows the marker afterwards.
  void fill_with_markers() {
    con.set_colour(7, 0);
    con.locate(17, 56);
    con.print_text(std::string(24, '~'));
    for (int row : {19, 21, 23}) {
      con.locate(row, 59);
      con.print_text("│~~~~~~│~~~~~~│~~~~~~│");
    }
  }

  ScriptedDevice device;
  console::Console con{device};
};

// Expected contents of the grid after a menu is drawn over the markers. A '~' stands for a cell
// the menu must not write, a space for one it must blank: "│XMIT~~│" writes four columns of its
// cell, "│SIGN ~│" five, and "│     ~│" erases an old label.
struct MenuCase {
  Menu menu;
  // The position of the title follows from the leading markers: "GENERATE OBS" after eight of them
  // starts at column 64.
  const char* title;  // row 17, columns 56-79
  const char* row19;  // columns 59-80
  const char* row21;
  const char* row23;
};

// clang-format off
const MenuCase menu_cases[] = {
  {Menu::one_minute_not_signed_on, "~~~~~~~~~~~~~~~~~~~~~~~~", "│PRINT~│     ~│     ~│", "│REVUE~│     ~│     ~│", "│SIGN ~│     ~│ AUX ~│"},
  {Menu::one_minute_signed_on, "~~~~~~~~~~~~~~~~~~~~~~~~", "│PRINT~│GENOB~│ CMD ~│", "│REVUE~│ TWR ~│     ~│", "│SIGN ~│EDIT ~│ AUX ~│"},
  {Menu::generate_observation, "~~~~~~~~GENERATE OBS~~~~", "│TRNDO~│WTRSP~│FUNNL~│", "│     ~│~REM~~│ABORT~│", "│XMIT~~│EDIT ~│SPEC ~│"},
  {Menu::observation_edit, "~~~~~~~~~~~EDIT~~~~~~~~~", "│RESET~│     ~│PREV ~│", "│REPRO~│ REM ~│ABORT~│", "│EXIT ~│     ~│NEXT ~│"},
  {Menu::remarks_edit, "~~~~~~REMARKS EDIT~~~~~~", "│PRINT~│TORN ~│~~~~~~│", "│SEQN ~│ MAN ~│~~~~~~│", "│~~~~~~│BACK ~│~~~~~~│"},
  {Menu::commands_section3, "~~~~~~~~~~COMMANDS~~~~~~", "│ OBS ~│     ~│     ~│", "│PHONE~│     ~│~~~~~~│", "│EXIT ~│     ~│     ~│"},
  {Menu::commands_section4, "~~~~~~~~~COMMANDS~~~~~~~", "│ OBS ~│     ~│     ~│", "│PHONE~│     ~│~~~~~~│", "│EXIT ~│     ~│     ~│"},
  {Menu::commands_observation, "~~~~~~~COMMANDS-OBS~~~~~", "│     ~│ COR ~│~~~~~~│", "│CNCL ~│XMIT~~│~~~~~~│", "│EXIT ~│BACK~~│~~~~~~│"},
  {Menu::review, "~~~~~~~~~~REVIEW~~~~~~~~", "│ RPT ~│DAILY~│MONTH~│", "│SITE ~│SENSR~│COMLG~│", "│EXIT ~│EDTLG~│SYSLG~│"},
  {Menu::sensor, "~~~~~~~~~~SENSOR~~~~~~~~", "│DATA ~│STAT ~│12-HR~│", "│     ~│     ~│     ~│", "│~~~~~~│BACK ~│     ~│"},
  {Menu::sensor_status_page, "~~~~~~~~~~STATUS~~~~~~~~", "│PRINT~│PAGE ~│PREV ~│", "│     ~│PROC ~│     ~│", "│EXIT ~│BACK ~│NEXT ~│"},
  {Menu::auxiliary, "~~~~~~~~~~~~AUX~~~~~~~~~", "│PRINT~│ WX  ~│ MAN ~│", "│USERS~│     ~│ABORT~│", "│EXIT ~│     ~│ OFF ~│"},
  {Menu::site, "~~~~~~~~~~~SITE~~~~~~~~~", "│PHYS ~│CONFG~│CRIT ~│", "│NORML~│VERSN~│PRESS~│", "│~~~~~~│BACK ~│     ~│"},
  {Menu::review_observation, "~~~~REVIEW OBSERVATION~~", "│ OBS ~│5MIN ~│SHEF ~│", "│ DSM ~│ MSM ~│     ~│", "│~~~~~~│BACK ~│     ~│"},
  {Menu::review_five_minutes, "~~~~~REVIEW 5 MINUTE~~~~", "│PRINT~│     ~│PREV ~│", "│ARC2H~│TIME ~│REV2H~│", "│EXIT ~│BACK ~│NEXT~~│"},
  {Menu::review_two_hours_first, "~~~~~~REVIEW 2 HOUR~~~~~", "│     ~│     ~│     ~│", "│ ONE ~│ TWO ~│THREE~│", "│~~~~~~│~~~~~~│     ~│"},
  {Menu::review_two_hours_paging, "~~~~~~REVIEW 2 HOUR~~~~~", "│PRINT~│     ~│PREV ~│", "│ ONE ~│ TWO ~│THREE~│", "│~~~~~~│BACK ~│NEXT ~│"},
  {Menu::phone, "~~~~~~~~~~~~~~~~~~~~~~~~", "│PRINT~│     ~│HANG ~│", "│     ~│     ~│ANSWR~│", "│EXIT ~│BACK ~│CALL ~│"},
  {Menu::phone_choose_terminal, "~~~~~~~~~~~~~~~~~~~~~~~~", "│OID-7~│OID-8~│HANG ~│", "│OID-4~│OID-5~│OID-6~│", "│OID-1~│OID-2~│OID-3~│"},
  {Menu::phone_calling, "~~~~~~~~~~~~~~~~~~~~~~~~", "│     ~│     ~│     ~│", "│     ~│     ~│ABORT~│", "│EXIT ~│BACK ~│     ~│"},
};
// clang-format on

// Each menu writes exactly its title and cells, in white on black, and nothing else.
TEST_F(MenuGrid, EveryMenuWritesExactlyTheCellsOfItsEntry) {
  for (const auto& c : menu_cases) {
    SCOPED_TRACE(c.title);
    // Filling again before each menu removes what the previous one wrote; otherwise a cell this
    // menu skips could look written.
    fill_with_markers();
    supplement::show_menu(con, c.menu);
    const auto& vm = device.video();
    EXPECT_TRUE(shows(vm, 17, 56, c.title));
    EXPECT_TRUE(shows(vm, 19, 59, c.row19));
    EXPECT_TRUE(shows(vm, 21, 59, c.row21));
    EXPECT_TRUE(shows(vm, 23, 59, c.row23));
    for (int row : {17, 19, 21, 23}) {
      const int first = row == 17 ? 56 : 59, last = row == 17 ? 79 : 80;
      for (int col = first; col <= last; ++col) {
        const auto& cell = vm.cell(row, col);
        // 0xB3 is the vertical line in code page 437, the form in which the video memory holds
        // "│".
        if (cell.code == '~' || cell.code == 0xB3) continue;  // markers and grid lines stay as they were
        // The text comparisons above take no colour, so written cells are checked here one by one.
        EXPECT_TRUE(cell.fg == 15 && cell.bg == 0) << "(" << row << "," << col << ")";
      }
    }
  }
}

// The remarks edit menu follows the observation edit menu: PREV, ABORT, EXIT and NEXT
// stay visible because the remarks menu does not write those cells.
TEST_F(MenuGrid, KeptCellsShowTheLabelsOfTheMenuBefore) {
  supplement::show_menu(con, Menu::observation_edit);
  supplement::show_menu(con, Menu::remarks_edit);
  const auto& vm = device.video();
  EXPECT_TRUE(shows(vm, 17, 62, "REMARKS EDIT", 15, 0));
  // No markers or grid lines were drawn in this test, so columns 66 and 73, where the lines would
  // stand, read as blanks between the labels.
  EXPECT_EQ(text_at(vm, 19, 60, 19), "PRINT  TORN   PREV ");
  EXPECT_EQ(text_at(vm, 21, 60, 19), "SEQN    MAN   ABORT");
  EXPECT_EQ(text_at(vm, 23, 60, 19), "EXIT   BACK   NEXT ");
}

// Cells are named by the keypad key in the same place: '1' is the bottom left cell at row 23, '5'
// the middle one at row 21. The call passes no label, so the text has to come from the screen.
TEST_F(MenuGrid, HighlightRewritesTheLabelOnScreenInItsColours) {
  supplement::show_menu(con, Menu::one_minute_signed_on);
  const auto& vm = device.video();

  supplement::highlight_cell(con, '1', false);
  EXPECT_TRUE(shows(vm, 23, 60, "SIGN ", 0, 15));
  // With the flag set the foreground becomes 16, which is black 0 plus 16 for blinking.
  supplement::highlight_cell(con, '5', true);
  EXPECT_TRUE(shows(vm, 21, 67, " TWR ", 16, 15));
  EXPECT_TRUE(shows(vm, 21, 72, " ", 7, 0));  // the sixth column of the cell is not part of the label

  supplement::unhighlight_cell(con, '5');
  EXPECT_TRUE(shows(vm, 21, 67, " TWR ", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 60, "SIGN ", 0, 15));  // other cells keep their highlight
}

class KeypadWait : public MenuGrid {};

TEST_F(KeypadWait, IgnoresEveryOtherKeyAndConsumesTheOneAskedFor) {
  device.keys("7a").key(console::key::extended(console::scan::up)).key(console::key::function(5)).keypad('2');
  // The z after the wanted 1 must still be there when the wait returns, which shows that nothing
  // beyond the 1 was taken.
  device.keys("1z");
  const auto changes = device.video().changes.load();
  supplement::wait_for_keypad_key(con, '1', {});
  EXPECT_EQ(device.video().changes.load(), changes) << "a wait without clock writes nothing";
  EXPECT_EQ(con.read_key(), "Z");
}

TEST_F(KeypadWait, MainRowDigitKeypadDigitAndEnterAllCount) {
  struct Case {
    const char* name;
    char wanted;
    void (*press)(ScriptedDevice&);
  };
  const Case cases[] = {
      {"main-row 1", '1', [](ScriptedDevice& d) { d.keys("1"); }},
      {"keypad 1", '1', [](ScriptedDevice& d) { d.keypad('1'); }},
      {"keypad 9", '9', [](ScriptedDevice& d) { d.keypad('9'); }},
      {"Enter", '\r', [](ScriptedDevice& d) { d.key(console::key::enter); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice d;
    d.video().keyboard_flags = 0xE0;
    console::Console local(d);
    c.press(d);
    d.keys("x");
    EXPECT_NO_THROW(supplement::wait_for_keypad_key(local, c.wanted, {}));
    EXPECT_EQ(local.read_key(), "X");
  }
}

// The display host sees the wait (to tell the trainee when the keypad sends cursor keys instead), and only
// while it lasts, also when it is left by an exception.
TEST_F(KeypadWait, IsMarkedInTheVideoMemoryWhileItLasts) {
  int marked_passes = 0;
  // Passed as the clock refresh, this runs inside the wait and adds up the mark it finds there, so
  // a count of two or more means the mark was up on repeated passes.
  const supplement::ClockRefresh look = [&](console::Console& c) { marked_passes += c.video().keypad_wait; };
  device.keys("x1");
  supplement::wait_for_keypad_key(con, '1', look);
  EXPECT_GE(marked_passes, 2);
  EXPECT_EQ(device.video().keypad_wait, 0);
  // The script is empty by now, so this wait ends by exception and the mark has to be cleared
  // while the stack unwinds.
  EXPECT_THROW(supplement::wait_for_keypad_key(con, '1', look), ScriptExhausted);
  EXPECT_EQ(device.video().keypad_wait, 0);
}

TEST_F(KeypadWait, KeypadWithNumLockOffNeverMatches) {
  // 0x40 keeps Caps Lock but drops the Num Lock bit, so the keypad key gives a cursor key instead
  // of '1' and the wait runs out of script.
  device.video().keyboard_flags = 0x40;
  device.keypad('1');
  EXPECT_THROW(supplement::wait_for_keypad_key(con, '1', {}), ScriptExhausted);
}

TEST_F(KeypadWait, AKeyPressedDuringAPauseEndsTheNextWait) {
  device.keypad('1');
  const auto start = device.now();
  // The key is already waiting when the pause begins: it cuts the five seconds short but stays in
  // the buffer, so the wait after it ends on the same key. The whole must take under one second.
  con.pause(5);
  supplement::wait_for_keypad_key(con, '1', {});
  EXPECT_LT(device.now() - start, std::chrono::seconds(1));
}

TEST_F(KeypadWait, TheStandardClockKeepsTheClockLineOnRow2) {
  // From 14:05:09, 3.5 seconds lead to 12.5, shown as 08:05:12. Leaving out the third argument
  // selects the standard clock, where {} elsewhere turns it off.
  device.wait(3.5).keys("1");
  supplement::wait_for_keypad_key(con, '1');
  const auto& vm = device.video();
  EXPECT_TRUE(shows(vm, 2, 1, "08:05:12", 14, 0));
  EXPECT_TRUE(shows(vm, 2, 19, "1405Z", 14, 0));
}

TEST_F(KeypadWait, AnyKeyWaitTakesAnyKeyIncludingExtendedOnes) {
  device.key(console::key::extended(console::scan::down)).keys("q");
  // An extended key arrives as one unit, so a single wait takes it whole and leaves q as the next
  // key.
  supplement::any_key_wait(con, {});
  EXPECT_EQ(con.read_key(), "Q");
  device.wait(2.5).keys("w");
  supplement::any_key_wait(con);
  EXPECT_TRUE(shows(device.video(), 2, 1, "08:05:11", 14, 0));
}

TEST_F(KeypadWait, ChoicePromptCountsOnlyUpperCaseLetters) {
  // With Caps Lock on, Shift+C gives "c" and the plain C key gives "C".
  device.keys("C").keys("x").key(console::key::extended(console::scan::up)).keys("c").keys("k");
  // The first C is read as "c" and refused, x gives "X", which is not in the list, and the cursor
  // key is skipped; the plain c then gives "C".
  EXPECT_EQ(supplement::choice_prompt(con, "MC"), 'C');
  EXPECT_EQ(con.read_key(), "K");
  EXPECT_TRUE(shows(device.video(), 2, 19, "1405Z", 14, 0));
}

TEST_F(KeypadWait, ChoiceMHandsBackToTheMainMenu) {
  con.shared().trainee_initials = "ab ";
  con.shared().section_number = 2;
  // Text and colours that the hand-over has to wipe: without them the blank cells and the 15 on 0
  // at the end would prove nothing.
  con.set_colour(14, 4);
  con.locate(5, 5);
  con.print_text("old text");
  device.keys("M").keys("m");  // "m" is ignored, "M" acts
  // The move to another program is reported as an exception that carries its path and the encoded
  // shared values, so returning normally is a failure.
  try {
    supplement::choice_prompt(con, "MC");
    FAIL() << "choice_prompt returned after M";
  } catch (const ChainRequest& chain) {
    EXPECT_EQ(chain.program_path, "/opt/vesk/vesktut");
    const auto values = console::decode_handover(chain.handover);
    ASSERT_TRUE(values);
    // Section 2 was set above, yet 1 is handed over; the initials travel with their trailing
    // space.
    EXPECT_EQ(values->section_number, 1);
    EXPECT_EQ(values->trainee_initials, "ab ");
  }
  EXPECT_TRUE(shows(device.video(), 5, 5, "        ", -1, 0));
  EXPECT_EQ(con.foreground(), 15);
  EXPECT_EQ(con.background(), 0);
}

}  // namespace

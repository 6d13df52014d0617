// The main menu, reached as VESKSUP hands the trainee back (section number 1):
// its screen, the keys and clicks that choose, and the ways out.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/screen.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

using testing_support::row_text;
using testing_support::ScriptedDevice;
using testing_support::shows;
using testing_support::walk;
using testing_support::WalkResult;

// The other shared values keep their defaults, so a change seen after the run comes from the
// program.
console::SharedValues back_to_menu() {
  console::SharedValues values;
  values.section_number = 1;
  return values;
}

// The walk returns when the script runs out, leaving video memory as it was at that moment. The
// last wait of a script therefore decides which moment a test looks at.
WalkResult run_menu(ScriptedDevice& device) { return walk(device, "vesktut", back_to_menu()); }

// Indexed by choice - 1; the rows are 6 + 4 * (choice - 1), the middle line of each box.
constexpr int digit_rows[] = {6, 10, 14, 18};

// The digit of `choice` blinks while the menu pauses before it goes on.
bool blinking_choice(const console::VideoMemory& vm, int choice) {
  // 9 + 16 is colour 9 with blinking, so a steady digit gives false. The plain bool drops the
  // screen dump but lets a test expect false as well.
  return shows(vm, digit_rows[choice - 1], 12, std::to_string(choice), 9 + 16, 0);
}

TEST(MainMenu, ShowsFourNumberedBoxesAndTheEscapeLine) {
  ScriptedDevice device;
  // Gives the program 0.2 s of virtual time to draw; its next wait finds the script empty and ends
  // the run with the menu on the screen.
  device.wait(0.2);
  run_menu(device);
  const auto& vm = device.video();
  EXPECT_EQ(row_text(vm, 1), "");
  EXPECT_EQ(row_text(vm, 2), "");
  // The blank at the end is compared too, in code and colours, which row_text couldn't show.
  EXPECT_TRUE(shows(vm, 3, 30, "The VESK tutorial main menu ", 4, 0));
  for (int box = 0; box < 4; ++box) {
    // Tops at rows 5, 9, 13 and 17, so the digits one row below match `digit_rows`.
    const int top = 5 + 4 * box;
    EXPECT_TRUE(shows(vm, top, 10, "╔═══╗", 4, 0));
    EXPECT_TRUE(shows(vm, top + 1, 10, "║", 4, 0));
    EXPECT_TRUE(shows(vm, top + 1, 12, std::to_string(box + 1), 9, 0));
    EXPECT_TRUE(shows(vm, top + 1, 14, "║", 4, 0));
    EXPECT_TRUE(shows(vm, top + 2, 10, "╚═══╝", 4, 0));
  }
  EXPECT_TRUE(shows(vm, 6, 17, "VESK System Overview", 7, 0));
  EXPECT_TRUE(shows(vm, 10, 17, "The Operator Interface Device (OID) and the One-minute Screen", 7, 0));
  EXPECT_TRUE(shows(vm, 14, 17, "Issuing SPECI Reports, and Editing Observations ", 7, 0));
  EXPECT_TRUE(shows(vm, 18, 17, "Manual Mode Sensors, Retrieving and Archiving data, and", 7, 0));
  EXPECT_TRUE(shows(vm, 19, 17, "Using the Phone Feature ", 7, 0));
  EXPECT_TRUE(shows(vm, 22, 12, "Press a menu choice or ", 7, 0));
  EXPECT_TRUE(shows(vm, 22, 35, "<ESC> ", 12, 0));
  EXPECT_TRUE(shows(vm, 22, 41, "to exit the program: ", 7, 0));
  // Together with rows 1 and 2 these are all the rows without a box or text, so stray output
  // anywhere on them fails the test.
  for (int row : {4, 8, 12, 16, 20, 21, 23, 24, 25}) EXPECT_EQ(row_text(vm, row), "") << row;
  EXPECT_EQ(vm.mouse.shown, 1);
  EXPECT_EQ(vm.mouse.x, 0);
  EXPECT_EQ(vm.mouse.y, 0);
  EXPECT_EQ(vm.cursor.visible, 0);
}

struct HandOverCase {
  const char* name;
  bool keypad;
  char digit;
};

class MenuHandOver : public ::testing::TestWithParam<HandOverCase> {};

// Choices 2-4 blink their digit, store the section number and hand over to VESKSUP.
TEST_P(MenuHandOver, StoresTheSectionAndChainsToTheSupplement) {
  const HandOverCase& c = GetParam();
  // The digit is kept as a character because it is also what gets typed: '3' - '0' is 3.
  const int choice = c.digit - '0';
  {
    // The first run stops one second after the key, while the menu still pauses and the digit
    // blinks. The second needs a device of its own, since this one's script is used up and its
    // screen drawn on.
    ScriptedDevice device;
    device.wait(0.2);
    c.keypad ? device.keypad(c.digit) : device.keys(std::string(1, c.digit));
    device.wait(1);
    run_menu(device);
    EXPECT_TRUE(blinking_choice(device.video(), choice));
  }
  ScriptedDevice device;
  // With the supplement missing, chain_to returns instead of throwing. The run stays in vesktut,
  // and the shared values come from the console in which the choice was made.
  device.missing_programs = {"vesksup"};
  device.wait(0.2);
  c.keypad ? device.keypad(c.digit) : device.keys(std::string(1, c.digit));
  // Long enough to get past the pause to the hand-over itself.
  device.wait(10);
  const WalkResult result = run_menu(device);
  EXPECT_EQ(result.shared.section_number, choice);
  // A program is listed when it starts, so the failed hand-over adds no second entry.
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesktut"});
  EXPECT_TRUE(shows(device.video(), 2, 2, "Unexpected Error.  Error Number:  53 "));  // the failed hand-over
}

// Each choice is tried from the main row and from the keypad, which reach the program as different
// kinds of event. The names end up in the test names and so must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Choices, MenuHandOver,
                         ::testing::Values(HandOverCase{"key2", false, '2'}, HandOverCase{"key3", false, '3'},
                                           HandOverCase{"key4", false, '4'}, HandOverCase{"keypad2", true, '2'},
                                           HandOverCase{"keypad3", true, '3'}, HandOverCase{"keypad4", true, '4'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenu, ChoiceTwoStartsTheSupplementWithSectionTwo) {
  ScriptedDevice device;
  // Three seconds outlast the pause, and with nothing missing the hand-over starts the supplement.
  device.wait(0.2).keys("2").wait(3);
  const WalkResult result = run_menu(device);
  // Has to stop the test on failure, because the next line reads the second entry.
  ASSERT_EQ(result.programs.size(), 2U);
  EXPECT_EQ(result.programs[1], "vesksup");
}

TEST(MainMenu, KeyOneBlinksAndRunsSectionOne) {
  // A fresh device for each round, as a script can be played once.
  for (const bool keypad : {false, true}) {
    ScriptedDevice device;
    device.wait(0.2);
    keypad ? device.keypad('1') : device.keys("1");
    // Ends the run inside the pause, before section 1 replaces the menu.
    device.wait(1);
    run_menu(device);
    EXPECT_TRUE(blinking_choice(device.video(), 1)) << (keypad ? "keypad" : "main row");
  }
}

TEST(MainMenu, OtherKeysRedrawTheMenuAndWaitAgain) {
  ScriptedDevice device;
  // 5 and 0 lie just outside the choices 1 to 4, one from each key group. The wait after each key
  // lets the program deal with it before the next arrives.
  device.wait(0.2).keys("5").wait(0.2).keys("x").wait(0.2).keypad('0').wait(0.2).key(console::key::enter).wait(0.2);
  const WalkResult result = run_menu(device);
  // False means that the script ran out while the program was still waiting for input.
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesktut"});
  EXPECT_EQ(result.shared.section_number, 1);
  EXPECT_TRUE(shows(device.video(), 22, 12, "Press a menu choice or ", 7, 0));
  // Colour 9 without the 16 also demands that the digit doesn't blink, so none of the four was
  // chosen.
  for (int choice = 1; choice <= 4; ++choice)
    EXPECT_TRUE(shows(device.video(), digit_rows[choice - 1], 12, std::to_string(choice), 9, 0));
}

TEST(MainMenu, EscapeEndsTheProgramWithTheLocksOff) {
  ScriptedDevice device;
  device.wait(0.2).key(console::key::escape).wait(1);
  const WalkResult result = run_menu(device);
  // The program returned by itself within the second after Esc; had it kept waiting, the script
  // would have run out and left this false.
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(device.video().keyboard_flags, 0x80);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(device.video(), row), "") << row;
  EXPECT_EQ(device.video().mouse.shown, 0);
}

struct ClickCase {
  const char* name;
  int x, y, buttons;
  int choice;  // 1-4 chosen, 0 nothing, -1 Esc
};

class MenuClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(MenuClick, LeftClickOnABoxOrOnEscapeChooses) {
  const ClickCase& c = GetParam();
  ScriptedDevice device;
  // A press, then a release at the same place 0.1 s later. The last second ends within the pause,
  // so a chosen digit is still blinking when the test looks.
  device.wait(0.2).mouse(c.x, c.y, c.buttons).wait(0.1).mouse(c.x, c.y, 0).wait(1);
  const WalkResult result = run_menu(device);
  const auto& vm = device.video();
  if (c.choice == -1) {
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(vm.keyboard_flags, 0x80);
    // The program has ended and its menu is gone, so the checks below don't apply.
    return;
  }
  EXPECT_FALSE(result.ended);
  // Checks both ways: the chosen digit must blink and the other three must not; with choice 0 none
  // may.
  for (int choice = 1; choice <= 4; ++choice) EXPECT_EQ(blinking_choice(vm, choice), choice == c.choice) << choice;
  if (c.choice == 0) {
    EXPECT_TRUE(shows(vm, 22, 12, "Press a menu choice or ", 7, 0));
  }
}

// Positions are in pixels from 0, with 8 to a cell: x 72, y 32 is column 10, row 5, the top left
// corner of box 1, and x 104, y 48 is column 14, row 7, its last cell. Esc covers x 272 to 304,
// columns 35 to 39 of row 22. The misses lie one cell outside these edges, or use the right button
// or both.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MenuClick,
    ::testing::Values(ClickCase{"box1_top_left", 72, 32, 1, 1}, ClickCase{"box1_bottom_right", 104, 48, 1, 1},
                      ClickCase{"box2", 80, 64, 1, 2}, ClickCase{"box3", 96, 112, 1, 3},
                      ClickCase{"box4", 88, 144, 1, 4}, ClickCase{"escape_first", 272, 168, 1, -1},
                      ClickCase{"escape_last", 304, 168, 1, -1}, ClickCase{"both_buttons_on_box", 80, 40, 3, 0},
                      ClickCase{"right_button_on_box", 80, 40, 2, 0},
                      ClickCase{"both_buttons_on_escape", 280, 168, 3, 0}, ClickCase{"left_of_boxes", 64, 40, 1, 0},
                      ClickCase{"right_of_boxes", 112, 40, 1, 0}, ClickCase{"between_boxes", 80, 56, 1, 0},
                      ClickCase{"below_escape", 280, 176, 1, 0}, ClickCase{"past_escape", 312, 168, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A double click on box 1: the first click chooses, the second comes during the flash and
// must not choose again in the menu that F2 opens from section 1.
TEST(MainMenu, AClickOnAnEarlierScreenDoesNotChooseInTheNextMenu) {
  ScriptedDevice device;
  device.wait(0.2).mouse(80, 40, 1).mouse(80, 40, 0).wait(0.2).mouse(80, 40, 1).mouse(80, 40, 0);
  device.wait(3).key(console::key::function(2)).wait(2);
  const WalkResult result = run_menu(device);
  EXPECT_FALSE(result.ended);
  const auto& vm = device.video();
  EXPECT_TRUE(shows(vm, 22, 12, "Press a menu choice or ", 7, 0)) << testing_support::screen_dump(vm);
  for (int choice = 1; choice <= 4; ++choice) EXPECT_FALSE(blinking_choice(vm, choice)) << choice;
}

// F2 leaves the title for the main menu, which disarms F11 again.
TEST(MainMenu, F2FromTheTitleOpensTheMenuWithF11Off) {
  ScriptedDevice device;
  // F11 is pressed once the menu is up; the checks below hold if it changes nothing there.
  device.wait(0.3).key(console::key::function(2)).wait(1.5).key(console::key::function(11)).wait(0.3);
  // Starts with default shared values, and so at the title instead of the menu.
  walk(device);
  const auto& vm = device.video();
  EXPECT_TRUE(shows(vm, 3, 30, "The VESK tutorial main menu ", 4, 0));
  // Eleven blanks lead up to column 12, while the blank after the colon is trimmed by row_text.
  EXPECT_EQ(row_text(vm, 22), "           Press a menu choice or <ESC> to exit the program:");
}

// F2 stays armed on the closing screen: a second later the main menu is drawn anew, in
// text mode and with the palette of start-up, and the program goes on.
TEST(MainMenu, F2DuringTheClosingScreenOpensTheMenuAgain) {
  ScriptedDevice device;
  device.wait(0.2).key(console::key::function(7)).wait(1.5).key(console::key::function(2)).wait(1.5);
  const WalkResult result = run_menu(device);
  EXPECT_FALSE(result.ended);
  const auto& vm = device.video();
  EXPECT_EQ(vm.mode, console::ScreenMode::text);
  const std::uint8_t start_palette[16] = {0, 1, 2, 3, 44, 45, 38, 7, 31, 57, 58, 59, 60, 61, 62, 63};
  for (int attribute = 0; attribute < 16; ++attribute)
    EXPECT_EQ(vm.palette[attribute], start_palette[attribute]) << attribute;
  EXPECT_TRUE(shows(vm, 3, 30, "The VESK tutorial main menu ", 4, 0));
  EXPECT_TRUE(shows(vm, 22, 35, "<ESC> ", 12, 0));
  EXPECT_EQ(row_text(vm, 21), "");  // "Press Any Key to Continue" is gone
}

}  // namespace

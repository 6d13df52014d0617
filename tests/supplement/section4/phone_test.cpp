/*
 * Plays scripted keys into the phone lesson and inspects the screen, the tones and the shared
 * values it leaves behind. The helpers build on each other: one reaches the OID list, the next
 * goes on through the outgoing and incoming call to the answer, and the tests add their own keys
 * and waits. Where run_lesson returns false, the script ran out while the lesson was still
 * waiting, and the checks see the screen of that moment; true means the lesson ended by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "lesson_run.h"
#include "supplement/section4/lessons.h"
#include "support/screen.h"

namespace {

using section4_testing::LessonRun;
using testing_support::ScriptedDevice;
using testing_support::shows;

// The lesson starts on the section's screen with the upper panel and the lesson rows clear.
bool run_lesson(LessonRun& run) {
  return run.run([](console::Console& con) {
    namespace s4 = supplement::section4;
    // The lesson draws on top of this screen, so the same preparation has to come before it in
    // each run.
    s4::draw_section4_screen(con);
    s4::clear_upper_panel(con);
    s4::clear_lesson_rows(con, s4::SectionState{});
    s4::run_phone_lesson(con);
  });
}

// Up to the OID list.
void to_the_oid_list(ScriptedDevice& device) { device.key(console::key::enter).keypad('3'); }

// Up to the moment the technician's call is answered.
void to_the_answer(ScriptedDevice& device) {
  to_the_oid_list(device);
  // The 5 calls OID #5, and the keys up to Enter lead to the incoming call from that terminal; the
  // final 6 answers it. Dropping one of them would leave later keys to be read by the wrong step.
  device.keypad('5').keypad('2').key(console::key::enter).keypad('6');
}

// Shared by the unreachable and the reachable suite. The target is the exact screen text, which
// has no space for the former (OID#1) but has one for the latter (OID #2).
struct TerminalCase {
  char key;
  const char* target;
};

class UnreachableTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(UnreachableTerminal, ClicksAndSaysCannotAccess) {
  LessonRun run;
  to_the_oid_list(run.device);
  run.device.keypad(GetParam().key);
  EXPECT_FALSE(run_lesson(run));
  EXPECT_EQ(run.clicks(), 1);
  EXPECT_TRUE(shows(run.vm(), 23, 2, std::string("CANNOT ACCESS ") + GetParam().target, 12, 0));
  // The refused call does not change the phone status, which still reads HUNG UP.
  EXPECT_TRUE(shows(run.vm(), 4, 59, "HUNG UP", 15, 0));
}

INSTANTIATE_TEST_SUITE_P(Keys, UnreachableTerminal,
                         ::testing::Values(TerminalCase{'1', "OID#1"}, TerminalCase{'3', "OID#3"},
                                           TerminalCase{'4', "OID#4"}, TerminalCase{'6', "OID#6"},
                                           TerminalCase{'7', "OID#7"}, TerminalCase{'8', "OID#8"}),
                         [](const auto& info) { return std::string(1, info.param.key); });

TEST(Phone, KeysOutsideTheListDoNothing) {
  LessonRun run;
  to_the_oid_list(run.device);
  // The 9 lies on the HANG cell of the key panel, which has no call to end here. None of the three
  // keys may click or write to the message row.
  run.device.keypad('9').keys("x").key(console::key::extended(console::scan::up));
  EXPECT_FALSE(run_lesson(run));
  EXPECT_EQ(run.clicks(), 0);
  EXPECT_TRUE(shows(run.vm(), 23, 2, std::string(30, ' ')));
}

TEST(Phone, ListShowsTheSignedOnUsers) {
  console::SharedValues signed_on;
  signed_on.trainee_initials = "KLM";
  LessonRun run(testing_support::default_start(), signed_on);
  to_the_oid_list(run.device);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 19, 14, "OID1 KLM (OBS)"));
  // The row is checked once as a whole and then in parts, because the label and the initials
  // differ in colour.
  EXPECT_TRUE(shows(vm, 19, 14, "OID1", 6, 0));
  EXPECT_TRUE(shows(vm, 19, 19, "KLM", 15, 0));
  EXPECT_TRUE(shows(vm, 20, 14, "OID2 DRB (ATC)"));
  EXPECT_TRUE(shows(vm, 21, 14, "OID3 "));
  EXPECT_TRUE(shows(vm, 22, 14, "OID4 "));
  EXPECT_TRUE(shows(vm, 19, 36, "OID5 KYP (TEC)"));
  // The second column continues the numbering from OID5 on row 19, so row 20 holds 20 - 14 = 6 and
  // row 22 holds OID8.
  for (int row = 20; row <= 22; ++row) EXPECT_TRUE(shows(vm, row, 36, "OID" + std::to_string(row - 14), 6, 0));
  EXPECT_TRUE(shows(vm, 19, 59, "│OID-7 │OID-8 │HANG  │"));
  EXPECT_TRUE(shows(vm, 21, 59, "│OID-4 │OID-5 │OID-6 │"));
  EXPECT_TRUE(shows(vm, 23, 59, "│OID-1 │OID-2 │OID-3 │"));
}

TEST(Phone, ListShowsYouWithoutInitialsAndKeepsIt) {
  LessonRun run;
  to_the_oid_list(run.device);
  EXPECT_FALSE(run_lesson(run));
  EXPECT_TRUE(shows(run.vm(), 19, 19, "YOU (OBS)"));
  EXPECT_EQ(run.con.shared().trainee_initials, "YOU");
}

class ReachableTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(ReachableTerminal, Rings) {
  LessonRun run;
  to_the_oid_list(run.device);
  run.device.keypad(GetParam().key);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  const std::string target = GetParam().target;
  EXPECT_EQ(run.clicks(), 0);
  EXPECT_TRUE(shows(vm, 4, 59, "RINGING", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 27, target, 15, 0));
  EXPECT_TRUE(shows(vm, 23, 2, "RINGING " + target, 30, 0));
  EXPECT_TRUE(shows(vm, 5, 2, std::string(78, ' '), 0, 11));
  EXPECT_TRUE(shows(vm, 16, 2, std::string(78, ' '), 0, 11));
  // The dashed line between the two message panels, rows 5 and 16 being checked as panel rows
  // above.
  EXPECT_TRUE(shows(vm, 10, 2, "- - - "));
}

INSTANTIATE_TEST_SUITE_P(Keys, ReachableTerminal,
                         ::testing::Values(TerminalCase{'2', "OID #2"}, TerminalCase{'5', "OID #5"}),
                         [](const auto& info) { return std::string(1, info.param.key); });

TEST(Phone, IncomingCallRingsUntilAnswered) {
  LessonRun run;
  to_the_oid_list(run.device);
  run.device.keypad('5').keypad('2').key(console::key::enter).wait(3);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 4, 27, "OID #5", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 59, "TALKING", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 2, "YOU ARE BEING CALLED BY OID #5", 30, 0));
  EXPECT_TRUE(shows(vm, 19, 3, "Press the ANSWR key to answer the call..."));
  int rings = 0;
  for (const auto& tone : run.device.tones) rings += tone.frequency == 400 ? 1 : 0;
  // Only a lower bound is asked for: one 400 Hz tone would mean that the ringing did not repeat.
  EXPECT_GE(rings, 2);
}

TEST(Phone, TechnicianTypesAtASteadyPace) {
  LessonRun run;
  to_the_answer(run.device);
  // The answered call pauses for one second, so about three seconds of typing remain: enough for
  // the 23 characters checked on row 5, but not for the message to reach row 8.
  run.device.wait(4);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 5, 2, "THIS IS THE TECHNICIAN.", 0, 11));
  EXPECT_TRUE(shows(vm, 8, 2, std::string(12, ' '), 0, 11));
}

TEST(Phone, DigitsAreTypedWhileTheMessageRunsAndEndTheCallAfterwards) {
  LessonRun run;
  to_the_answer(run.device);
  // The 30 seconds outlast the message, so 16 is read while it runs and 27q after it. During the
  // message, 1 and 6 are ordinary text; afterwards they end the call.
  run.device.keys("16").wait(30).keys("27q");
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 5, 2, "THIS IS THE TECHNICIAN.  I NEED TO TAKE THE SYSTEM DOWN FOR A FEW MINUTES", 0, 11));
  EXPECT_TRUE(shows(vm, 6, 2, "TO REPAIR THE CEILOMETER. YOU WILL NEED TO LOG OFF THE SYSTEM.  PLEASE RETURN"));
  EXPECT_TRUE(shows(vm, 7, 2, "TO THE ONE-MINUTE SCREEN BY PRESSING EITHER THE ABORT OR EXIT KEYS."));
  EXPECT_TRUE(shows(vm, 8, 2, "THANKS, KYP. "));
  EXPECT_TRUE(shows(vm, 11, 2, "16Q ", 0, 11));  // 2 and 7 are no longer typed
}

class EndOfCall : public ::testing::TestWithParam<char> {};

TEST_P(EndOfCall, ExitOrAbortEraseThePanels) {
  LessonRun run;
  to_the_answer(run.device);
  run.device.keys("abc").wait(30).keypad(GetParam());
  EXPECT_TRUE(run_lesson(run));
  // Both panels must lose their background too: black on colour 11 becomes blank cells in 15 on 0.
  EXPECT_TRUE(shows(run.vm(), 11, 2, std::string(78, ' '), 15, 0));
  EXPECT_TRUE(shows(run.vm(), 5, 2, std::string(78, ' '), 15, 0));
}

INSTANTIATE_TEST_SUITE_P(Keys, EndOfCall, ::testing::Values('1', '6'),
                         [](const auto& info) { return std::string(1, info.param); });

// Holds what is typed into the send panel and the text expected at one position afterwards. The
// panel spans rows 11 to 16 and columns 2 to 79.
struct TypingCase {
  const char* name;
  std::string typed;
  int row, col;
  const char* shown;
};

class SendPanel : public ::testing::TestWithParam<TypingCase> {};

// Types as a person would, so that the keyboard buffer never fills.
void type_slowly(ScriptedDevice& device, const std::string& text) {
  for (const char c : text) device.keys(std::string(1, c)).wait(0.1);
}

TEST_P(SendPanel, KeepsTheTypingInsideThePanel) {
  const TypingCase& c = GetParam();
  LessonRun run;
  to_the_answer(run.device);
  type_slowly(run.device, c.typed);
  run.device.wait(30);
  EXPECT_FALSE(run_lesson(run));
  EXPECT_TRUE(shows(run.vm(), c.row, c.col, c.shown, 0, 11));
  // Column 80 is the frame. Checking it in each case catches a wrap that comes one character too
  // late and overwrites it.
  EXPECT_TRUE(shows(run.vm(), 11, 80, "│", 1, 0));
}

// From column 2, 77 dashes end at column 78, so x lands on 79 and y wraps to row 12. Five Enters
// go from row 11 to 16; further ones only return to column 2, which is why z replaces a. Backspace
// erases x but does not move left of column 2.
INSTANTIATE_TEST_SUITE_P(Keys, SendPanel,
                         ::testing::Values(TypingCase{"backspace_at_column_2_does_nothing", "\bx\b\by", 11, 2, "Y "},
                                           TypingCase{"enter_moves_to_the_next_row", "ab\rc", 12, 2, "C "},
                                           TypingCase{"enter_on_row_16_stays_there", "\r\r\r\r\ra\r\rz", 16, 2, "Z "},
                                           TypingCase{"last_column_then_next_row", std::string(77, '-') + "xy", 11, 78,
                                                      "-X"},
                                           TypingCase{"wrapped_character", std::string(78, '-') + "y", 12, 2, "Y"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key typed while the technician's message runs: the step whose read takes it
// decides. The message's 229 characters are typed one a step; with the last of
// them the typing loop ends, and the key that step read is dropped.
struct LastStepCase {
  const char* name;
  int step;  // the step of the technician's typing that reads the key (1-229)
  const char* shown;
};

class TechnicianTyping : public ::testing::TestWithParam<LastStepCase> {};

TEST_P(TechnicianTyping, TheKeyOfTheLastStepIsDropped) {
  using namespace std::chrono;
  LessonRun run;
  to_the_answer(run.device);
  // The answered call pauses a second; then step n reads its key (n - 1) paces later.
  const auto typed_at = seconds(1) + (GetParam().step - 1) * supplement::section4::technician_pace + milliseconds(5);
  // The extra 5 milliseconds put the key just after the preceding step, so that step n is the one
  // to find it. The closing wait lets the message finish when the key comes a step before its end.
  run.device.wait(duration<double>(typed_at).count()).keys(".").wait(5);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 8, 2, "THANKS, KYP.", 0, 11));
  EXPECT_TRUE(shows(vm, 11, 2, GetParam().shown, 0, 11));
}

// Step 228 is read after 227 paces and its key is still typed; the key of step 229 is lost. At 240
// the message is over, and the loop that follows it types the key.
INSTANTIATE_TEST_SUITE_P(Steps, TechnicianTyping,
                         ::testing::Values(LastStepCase{"next_to_last_step", 228, ". "},
                                           LastStepCase{"last_step", 229, "  "},
                                           LastStepCase{"after_the_message", 240, ". "}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

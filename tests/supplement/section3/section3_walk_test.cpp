/*
 * Runs whole programs from scripted keys and checks the final screen, the list of programs started
 * and the shared values handed back. The key script is queued completely before the walk, and
 * anything typed at the closing choice is added after it. Section 3 is entered in three ways:
 * directly by section number, from the main menu, and by continuing from section 2.
 */
#include <gtest/gtest.h>

#include "section3_script.h"
#include "supplement/section2_fixture.h"
#include "support/screen.h"
#include "support/walk/walk.h"

namespace {

using testing_support::ScriptedDevice;
using testing_support::shows;
using testing_support::utc;

// Starts with initials already set, as if the trainee had signed on in an earlier section; the
// main menu test passes none.
console::SharedValues section3_start() {
  console::SharedValues values;
  values.section_number = 3;
  values.trainee_initials = "ABC";
  return values;
}

// VESKTUT leaves Caps Lock and Num Lock on for VESKSUP.
void locks_on(ScriptedDevice& device) { device.video().keyboard_flags = 0xE0; }

TEST(Section3Walk, RunsTheWholeSectionToTheClosingChoice) {
  ScriptedDevice device(utc(1999, 3, 24, 18, 7, 0));
  locks_on(device);
  section3_script::whole_section(device);
  auto result = testing_support::walk(device, "vesksup", section3_start());
  const auto& vm = device.video();

  // The run stopped because the keys ran out at the closing choice, not because a program ended.
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  EXPECT_TRUE(shows(vm, 16, 3, "That wraps up discussions of Tornadic SPECI and SPECI   ", 15, 1));
  EXPECT_TRUE(shows(vm, 21, 3, "          (M) for the Main Menu,                        ", 15, 1));
  EXPECT_TRUE(shows(vm, 22, 3, "          (C) to Continue to the last section, or       ", 15, 1));
  // The one-minute screen behind the panel: the ending tornadic SPECI, the manual-mode mark.
  EXPECT_TRUE(shows(vm, 13, 2, "SPECI KQZV 241807Z 18017KT 10SM BKN080 21/04 A3001 RMK TORNADO B07    ", 15, 0));
  // The clock starts at 18:07:00 and the event is begun and ended within that minute, so the
  // remark reads B07 and E07 and the report is timed 1807.
  EXPECT_TRUE(shows(vm, 14, 2, "TORNADO E07 AO2 RVRNO", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 2, "*", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 17, "BKN080", 15, 0));  // the frame's sky value again
  EXPECT_TRUE(shows(vm, 10, 17, "RMK AO2", 15, 0));
  EXPECT_TRUE(shows(vm, 10, 25, "TORNADO B07 TORNADO E07", 15, 0));
  // The completed event's remarks are shared values.
  EXPECT_EQ(result.shared.tornadic_begin_remark, "TORNADO B07");
  EXPECT_EQ(result.shared.tornadic_end_remark, "TORNADO E07");
}

TEST(Section3Walk, AfterTheRemarksTheEditLogNoteWaitsForEnter) {
  ScriptedDevice device(utc(1999, 3, 24, 18, 7, 0));
  locks_on(device);
  section3_script::up_to_edit_log(device);
  // The script stops short of the Enter that would dismiss the note, and the wait gives the note
  // time to be drawn.
  device.wait(3);
  testing_support::walk(device, "vesksup", section3_start());
  const auto& vm = device.video();

  EXPECT_TRUE(shows(vm, 16, 2, " Whenever a user performs any type of editing activities, the actions", 11, 0));
  EXPECT_TRUE(shows(vm, 22, 2, " Pressing ", 11, 0));
  EXPECT_TRUE(shows(vm, 22, 12, "REVUE-EDTLG", 15, 0));
  EXPECT_TRUE(shows(vm, 24, 1, "<ENTER>", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 67, "EDIT ", 15, 0));
}

TEST(Section3Walk, MainMenuChoiceHandsBackWithSectionOneAndTheRemarks) {
  ScriptedDevice device(utc(1999, 3, 24, 18, 7, 0));
  locks_on(device);
  section3_script::whole_section(device);
  // Shift+C and Shift+M reach the program as "c" and "m" and are ignored; the plain M key gives "M".
  device.keys("C").keys("M").keys("m");
  auto result = testing_support::walk(device, "vesksup", section3_start());

  // A fatal check, because the next line reads the second entry and would run past the end of a
  // shorter list.
  ASSERT_GE(result.programs.size(), 2u);
  EXPECT_EQ(result.programs[1], "vesktut");
  EXPECT_EQ(result.shared.section_number, 1);
  EXPECT_EQ(result.shared.trainee_initials, "ABC");
  EXPECT_EQ(result.shared.tornadic_begin_remark, "TORNADO B07");
  EXPECT_EQ(result.shared.tornadic_end_remark, "TORNADO E07");
}

// The program list must still hold a single entry, and the empty row 16 shows that the closing
// panel has been cleared for the next section's opening text.
TEST(Section3Walk, ContinueRunsSection4WithoutAHandOver) {
  ScriptedDevice device(utc(1999, 3, 24, 18, 7, 0));
  locks_on(device);
  section3_script::whole_section(device);
  device.keys("c").wait(15);
  auto result = testing_support::walk(device, "vesksup", section3_start());

  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  EXPECT_EQ(testing_support::row_text(device.video(), 16), "") << testing_support::screen_dump(device.video());
  EXPECT_TRUE(shows(device.video(), 3, 5, "This section will examine:"));
}

// The lock keys are not set here, since VESKTUT runs first and leaves them on. The script relies
// on that: its lower-case "y" and "clr" have to arrive as capitals.
TEST(Section3Walk, FromTheMainMenusChoice3) {
  ScriptedDevice device(utc(1999, 3, 24, 18, 7, 0));
  device.keys("3");
  section3_script::whole_section(device);
  console::SharedValues start;
  start.section_number = 1;  // VESKTUT opens on its main menu
  auto result = testing_support::walk(device, "vesktut", start);

  EXPECT_EQ(result.programs, (std::vector<std::string>{"vesktut", "vesksup"}));
  EXPECT_EQ(result.shared.section_number, 3);
  EXPECT_TRUE(shows(device.video(), 22, 3, "          (C) to Continue to the last section, or       ", 15, 1));
}

class FromSection2 : public section2_testing::Section2 {};

// Section 2 is played through to its closing choice, and "c" then leads into section 3 in the same
// run, so the initials must come from the real sign-on.
TEST_F(FromSection2, ContinueRunsSection3WithTheTraineeStillSignedOn) {
  signed_on("abc");
  enters(section2_testing::enters_to_closing_choice).keys("c");
  section3_script::whole_section(device);
  const auto result = run();

  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  EXPECT_EQ(result.shared.trainee_initials, "ABC");
  EXPECT_EQ(result.shared.section_number, 2);  // the continue choice changes no section number
  EXPECT_TRUE(shows(vm(), 22, 3, "          (C) to Continue to the last section, or       ", 15, 1));
  // The minute is left out of the comparison because this device is not given a fixed start time.
  EXPECT_EQ(result.shared.tornadic_end_remark.substr(0, 9), "TORNADO E");
}

}  // namespace

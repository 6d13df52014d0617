/*
 * Walks through section 4 inside the whole program, not a single lesson, and checks the screen
 * reached when the script runs out. Each test fills a device with keys and waits first, then
 * run_section4 sets the starting state and plays it. Later screens can only be reached by passing
 * the earlier ones, so a change in the key order of one step affects the tests behind it.
 */
#include <gtest/gtest.h>

#include <string>

#include "section4_script.h"
#include "support/screen.h"
#include "support/walk/walk.h"

namespace {

using testing_support::ScriptedDevice;
using testing_support::shows;

// Runs VESKSUP's section 4 until the script runs out.
const console::VideoMemory& run_section4(ScriptedDevice& device) {
  console::SharedValues values;
  values.section_number = 4;
  device.video().keyboard_flags = 0xE0;  // as VESKTUT leaves them
  testing_support::walk(device, "vesksup", values);
  // The result refers to the video memory of the caller's device, so it is valid only as long as
  // that device lives.
  return device.video();
}

TEST(Section4Flow, IntroductionListsTheTopicsOnABlueBand) {
  ScriptedDevice device;
  device.wait(15);
  const auto& vm = run_section4(device);
  EXPECT_TRUE(shows(vm, 2, 1, std::string(76, ' '), 0, 1));
  EXPECT_TRUE(shows(vm, 12, 1, std::string(76, ' '), 0, 1));
  // The band covers columns 1 to 76; the next cell must already be black.
  EXPECT_TRUE(shows(vm, 12, 77, " ", -1, 0));
  EXPECT_TRUE(shows(vm, 3, 5, "This section will examine:", 13, 1));
  EXPECT_TRUE(shows(vm, 5, 10, "1) More information on sensors in manual mode,", 11, 1));
  EXPECT_TRUE(shows(vm, 9, 10, "5) Reviewing and archiving sensor data and observations.", 11, 1));
  EXPECT_TRUE(shows(vm, 10, 10, "6) Using the PHONE feature", 11, 1));
  EXPECT_TRUE(shows(vm, 23, 1, "<ENTER>", 15, 0));
}

TEST(Section4Flow, OwnOneMinuteScreenShowsTheManualSkyAndTheLastReport) {
  ScriptedDevice device;
  device.key(console::key::enter).wait(1);
  const auto& vm = run_section4(device);
  // The manual sky is CLR while the report below still says BKN080, so the two fields must not be
  // filled from one value.
  EXPECT_TRUE(shows(vm, 4, 2, "* SKY        = CLR    "));
  EXPECT_TRUE(shows(vm, 4, 2, "*", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 17, "CLR    ", 15, 0));
  EXPECT_TRUE(shows(vm, 13, 2, "METAR KQZV 241956Z 19019KT 10SM BKN080 24/03 A3001 RMK AO2 SLP155 T02390028", 15, 0));
  // The report has 75 characters and fills columns 2 to 76, so a character left at 77 would belong
  // to an older text.
  EXPECT_TRUE(shows(vm, 13, 77, " "));
  EXPECT_TRUE(shows(vm, 14, 2, "RVRNO           "));  // the default second line is gone
  // The Fahrenheit values follow from the Celsius ones: 23.9 * 1.8 + 32 = 75.02, shown as 75, and
  // 2.8 gives 37.04, shown as 37.
  EXPECT_TRUE(shows(vm, 6, 40, "TEMP/DEWPT   = 23.9 /2.8   C  75 /37  F", 15, 0));
  EXPECT_TRUE(shows(vm, 7, 40, "WIND DIR/SPD = 190/19G27", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 59, "│PRINT │GENOB │ CMD  │"));
  EXPECT_TRUE(shows(vm, 21, 59, "│REVUE │ TWR  │      │"));
  EXPECT_TRUE(shows(vm, 23, 59, "│SIGN  │EDIT  │ AUX  │"));
  EXPECT_TRUE(shows(vm, 16, 3, "Recall that the asterisk to the left of the sky field", 14, 0));
  EXPECT_TRUE(shows(vm, 23, 3, "report on the one-minute screen.", 14, 0));
  EXPECT_TRUE(shows(vm, 24, 1, "<ENTER>", 15, 0));
}

TEST(Section4Flow, SensorMenuPromptUsesTheChangedAttributeNine) {
  ScriptedDevice device;
  device.key(console::key::enter).key(console::key::enter).key(console::key::enter).key(console::key::enter);
  // Keypad digits match the cells of the key panel: 4 is REVUE on the one-minute screen, and 5
  // then opens the sensor menu.
  device.keypad('4').keypad('5').wait(2);
  const auto& vm = run_section4(device);
  // The prompt below is drawn in attribute 9, so its visible colour depends on this palette entry
  // as well as on the attribute.
  EXPECT_EQ(vm.palette[9], 59);
  EXPECT_TRUE(shows(vm, 17, 66, "SENSOR", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 59, "│DATA  │STAT  │12-HR │"));
  EXPECT_TRUE(shows(vm, 23, 59, "│EXIT  │BACK  │      │"));  // EXIT kept from the REVIEW menu
  EXPECT_TRUE(shows(vm, 18, 10, "Now press the ", 9, 0));
  EXPECT_TRUE(shows(vm, 18, 24, "STAT ", 15, 0));
  EXPECT_TRUE(shows(vm, 18, 29, "key", 9, 0));
  EXPECT_TRUE(shows(vm, 18, 32, "...", 25, 0));
  EXPECT_TRUE(shows(vm, 5, 3, "This is the Sensor menu screen.  We'll go to the status page in", 10, 0));
}

TEST(Section4Flow, ManualModeListFollowsAuxAndMan) {
  ScriptedDevice device;
  // The two script helpers must run in this order, as they bring the lesson to the point where AUX
  // (3, bottom right) and then MAN (9, top right) are expected.
  section4_script::introduction_and_manual_mode(device);
  section4_script::sensor_status(device);
  device.keypad('3').keypad('9').wait(1);
  const auto& vm = run_section4(device);
  EXPECT_TRUE(shows(vm, 17, 68, "AUX", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 59, "│PRINT │ WX   │ MAN  │"));
  EXPECT_TRUE(shows(vm, 23, 59, "│EXIT  │      │ OFF  │"));
  // These 57 columns end at 58, right before the key panel, which has to stay.
  EXPECT_TRUE(shows(vm, 15, 2, std::string(57, ' ')));
  EXPECT_TRUE(shows(vm, 17, 2, "SENSORS IN MANUAL MODE:", 15, 0));
  EXPECT_TRUE(shows(vm, 18, 2, "CEILOMETER(S)", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 3, "          This tells us the ceilometer is in manual mode", 11, 0));
  EXPECT_TRUE(shows(vm, 23, 3, "     To return to the one-minute screen, press ", 11, 0));
  EXPECT_TRUE(shows(vm, 23, 50, "ABORT", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 55, "...", 27, 0));
}

}  // namespace

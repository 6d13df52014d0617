/*
 * Feeds keypad digits to the remarks lesson and then reads the screen cells it leaves. A test
 * first builds the finished tornadic remark, the one-minute screen and the EDIT menu, because the
 * lesson draws over them, and then queues its keys before the lesson starts. Apart from the exit
 * test, a run must end by exhausting the script, so a lesson that returns early fails. The
 * selected switch is recognised by its reversed colours, 0 on 15.
 */
#include "section3_fixture.h"

namespace {

using namespace section3_testing;
using section3_script::enter;

class RemarksScreen : public Section3Screen {
 protected:
  void start(char event = '7') {
    after_tornadic_event(event);
    redraw_one_minute_screen(con, state);
    supplement::show_menu(con, supplement::Menu::observation_edit);
    con.reset_text_window();
  }
  // The four pages of explanation, then the example waits for PREV.
  void read_pages() { enter(device, 4).wait(5); }
  void run_until_script_ends() { EXPECT_THROW(remarks_screen_lesson(con, state.tornadic_remark), ScriptExhausted); }
};

TEST_F(RemarksScreen, ShowsTheFourSectionsUnderThePanel) {
  start();
  device.wait(3);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 4, 3, "OBS", 11, 0));
  EXPECT_TRUE(shows(vm(), 4, 18, "RMK TORNADO B07 TORNADO E12 AO2", 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 3, "AUTO REMARK", 11, 0));
  EXPECT_TRUE(shows(vm(), 15, 5, "RVR", 11, 0));
  EXPECT_TRUE(shows(vm(), 15, 18, "ON ", 0, 15));
  EXPECT_TRUE(shows(vm(), 23, 5, "PRESSURE", 11, 0));
  EXPECT_TRUE(shows(vm(), 23, 18, "ON", 15, 0));
  EXPECT_TRUE(shows(vm(), 17, 62, "REMARKS EDIT", 15, 0));
  EXPECT_TRUE(shows(vm(), 19, 74, "PREV ", 15, 0));  // kept from the EDIT menu
  EXPECT_TRUE(shows(vm(), 6, 33, "       This is the Remarks screen.", 0, 12));
  EXPECT_TRUE(shows(vm(), 11, 37, "OBS REMARK ", 11, 12));
  EXPECT_TRUE(shows(vm(), 10, 78, "█", 14, 0));
  EXPECT_TRUE(shows(vm(), 16, 34, shared::repeated("▀", 45), 14, 0));
}

// The 1 that later leaves the lesson is among the ignored keys here: it counts only after the
// PREV, PREV, SEQN steps.
TEST_F(RemarksScreen, TheExampleAddsTheSkyRemarkAndOtherKeysAreIgnored) {
  start();
  read_pages();
  device.keypad('3').keypad('8').keypad('5').keypad('2').keypad('6').keypad('7').keypad('1').wait(1);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 4, 18, "RMK TORNADO B07 TORNADO E12 CIG 002V004 AO2", 15, 0));
  EXPECT_TRUE(shows(vm(), 22, 21, " CIG 002V004", 15, 0));
  EXPECT_TRUE(shows(vm(), 15, 18, "ON ", 0, 15));
  EXPECT_TRUE(shows(vm(), 12, 33, "sky field", 0, 12));
  EXPECT_TRUE(shows(vm(), 12, 42, "...", 16, 12));
}

TEST_F(RemarksScreen, PrevWrapsFromTheFirstSwitchToTheLast) {
  start();
  read_pages();
  device.keypad('9').wait(1);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 15, 18, "ON ", 15, 0));
  EXPECT_TRUE(shows(vm(), 23, 18, "ON ", 0, 15));
}

// The first PREV wraps from row 15 to row 23, the second reaches the sky switch on row 22, and
// SEQN turns it off. Losing " CIG 002V004" shortens the remark by 12 characters, so the 14 blanks
// prove that no old tail is left.
TEST_F(RemarksScreen, SeqnTurnsTheSkyRemarkOffEverywhere) {
  start();
  read_pages();
  device.keypad('9').keypad('9').keypad('4').wait(5);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 4, 18, "RMK TORNADO B07 TORNADO E12 AO2" + std::string(14, ' '), 15, 0));
  EXPECT_TRUE(shows(vm(), 22, 18, "OFF", 0, 15));
  EXPECT_TRUE(shows(vm(), 22, 21, std::string(12, ' ')));
  EXPECT_TRUE(shows(vm(), 23, 18, "ON ", 15, 0));
  EXPECT_TRUE(shows(vm(), 12, 33, "Now press the ", 0, 12));
  EXPECT_TRUE(shows(vm(), 12, 47, "EXIT ", 15, 12));
}

// The remark starts at column 18 and the panel at column 32, so 14 characters stay visible.
TEST_F(RemarksScreen, ALongTornadicRemarkRunsUnderThePanel) {
  start('9');
  device.wait(3);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 8, 18, "FUNNEL CLOUD B", 15, 0));
  EXPECT_TRUE(shows(vm(), 8, 32, " ", 0, 12));
}

TEST_F(RemarksScreen, ExitEndsTheLesson) {
  start();
  read_pages();
  device.keypad('9').keypad('9').keypad('4').keypad('1');
  remarks_screen_lesson(con, state.tornadic_remark);
  EXPECT_EQ(state.tornadic_remark, "TORNADO B07 TORNADO E12");
}

}  // namespace

/*
 * Follows a tornadic event through its two SPECI reports, one for the beginning and one for the
 * end. The helpers queue the keys up to the first transmission and through the pages behind it, so
 * the tests can start in either half of the lesson. The scripted waits also move the clock, and
 * several tests use this to show which moment supplies the remark's minute, the report's time and
 * its day. The parameterised suites press keys that are wrong at the given step and check the
 * hint, the refusal and the clicks.
 */
#include "section3_fixture.h"
#include "support/case_name.h"

namespace {

using namespace section3_testing;
using section3_script::enter;

class TornadicLesson : public Section3Screen {
 protected:
  using Section3Screen::Section3Screen;

  // The lesson starts where the menu introduction left the screen.
  void run_lesson() {
    // The menu is put on the redrawn one-minute screen, and the text window is reset before the
    // lesson starts to write.
    redraw_one_minute_screen(con, state);
    supplement::show_menu(con, supplement::Menu::generate_observation);
    con.reset_text_window();
    tornadic_speci_lesson(con, state);
  }
  void run_until_script_ends() { EXPECT_THROW(run_lesson(), ScriptExhausted); }

  // Keys up to the beginning SPECI: the event, the four pages, XMIT, y and Enter.
  void begin_event(char event = '7') { enter(enter(device.keypad(event), 4).keypad('1').keys("y")); }
  // The two pages after the beginning SPECI.
  void read_pages() { enter(device, 2); }
};

TEST_F(TornadicLesson, RemWhileChoosingTheEventIsRefused) {
  device.keypad('5');
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 23, 2, "TORNADIC SPECI NOT ACTIVE/SPECI ACTIVE", 12, 0));
  // A refused key gives exactly one click.
  EXPECT_EQ(clicks(), 1);
}

TEST_F(TornadicLesson, TheEventKeyOpensSpeciGenerationWithTheBeginningRemark) {
  device.keypad('9').wait(3.5);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 16, 2, "SPECI GENERATION", 15, 0));
  EXPECT_TRUE(shows(vm(), 18, 20, "TORNADIC REMARK", 15, 0));
  EXPECT_TRUE(shows(vm(), 20, 5, "FUNNEL CLOUD B07", 0, 11));
  // The 16 characters of the remark fill columns 5 to 20, so the underscore that marks the typing
  // position stands in column 21. For the same reason it would move with a remark of another
  // length.
  EXPECT_TRUE(shows(vm(), 20, 21, "_", 16, 11));
  EXPECT_TRUE(shows(vm(), 21, 5, std::string(45, ' '), 0, 11));
  EXPECT_TRUE(shows(vm(), 23, 3, "on your funnel cloud observation.", 14, 0));
  EXPECT_TRUE(shows(vm(), 24, 51, "<ENTER>", 15, 0));
}

TEST_F(TornadicLesson, BeginningSpeciReplacesTheLastReport) {
  begin_event();
  device.wait(2.5);  // the pause before the screen is redrawn
  run_until_script_ends();
  // The weather group +FC belongs to the tornado and stands between visibility and sky. The report
  // of a funnel cloud, checked in the last test, has none.
  EXPECT_TRUE(
      shows(vm(), 13, 2, "SPECI KQZV 241807Z 18017KT 10SM +FC BKN080 21/04 A3001 RMK TORNADO B07      ", 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 2, "AO2 RVRNO      ", 15, 0));
  EXPECT_TRUE(shows(vm(), 10, 17, "RMK TORNADO B07 AO2", 15, 0));
  EXPECT_TRUE(shows(vm(), 8, 17, "+FC", 15, 0));
  EXPECT_TRUE(shows(vm(), 2, 27, "TRANSMITTING OBSERVATION", 4 + 16, 0));
  // The state must follow the screen, since later redraws take the last report from it.
  EXPECT_EQ(state.report_line_2, "AO2 RVRNO");
}

TEST_F(TornadicLesson, MinutesComeFromTheKeyPressAndTheTimeFromTheLastClockRefresh) {
  device.wait(50).keypad('7');                      // 18:07:50: minute 07
  enter(device, 4).wait(80).keypad('1').keys("y");  // XMIT at 18:09:10
  enter(device).wait(2.5);
  run_until_script_ends();
  // The two moments stay apart in one report: B07 from the event key and 1809Z from XMIT. A single
  // reading of the clock for both would give B09 or 1807Z. The minute is also cut off, not
  // rounded, as 18:07:50 still counts as 07.
  EXPECT_TRUE(shows(vm(), 13, 2, "SPECI KQZV 241809Z 18017KT 10SM +FC BKN080 21/04 A3001 RMK TORNADO B07", 15, 0));
}

class TornadicLessonLate : public TornadicLesson {
 protected:
  TornadicLessonLate() : TornadicLesson(utc(1999, 3, 24, 23, 7, 0)) {}
};

class TornadicLessonAfterMidnight : public TornadicLesson {
 protected:
  TornadicLessonAfterMidnight() : TornadicLesson(utc(1999, 3, 1, 0, 30, 0)) {}
};

TEST_F(TornadicLessonAfterMidnight, SpeciTakesTheComputersDayWhileTheHourlyReportKeepsItsOwn) {
  // Checked before the run, because the lesson replaces this line. Half an hour after midnight GMT
  // on the first of March, the last hourly report is still that of 23:56 on 28 February.
  EXPECT_EQ(state.report_line_1.substr(0, 18), "METAR KQZV 282356Z");
  begin_event();
  device.wait(2.5);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 13, 2, "SPECI KQZV 010030Z 18017KT 10SM +FC BKN080 21/04 A3001 RMK TORNADO B30", 15, 0));
}

TEST_F(TornadicLessonLate, AReportConfirmedAfterMidnightKeepsTheDayOfItsTime) {
  // From 23:07:00, a wait of 16:45 gives 23:23:45 and another 36 minutes give 23:59:45. The last
  // 30 seconds put the confirmation at 00:00:15 on the 25th. The report must still read 242359Z; a
  // day taken at the confirmation would make it 252359Z, almost a day too late.
  device.wait(16 * 60 + 45).keypad('7');                          // 23:23:45 GMT
  enter(device, 4).wait(36 * 60).keypad('1').wait(30).keys("y");  // XMIT at 23:59:45, Y after midnight
  enter(device).wait(2.5);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 13, 2, "SPECI KQZV 242359Z 18017KT 10SM +FC BKN080 21/04 A3001 RMK TORNADO B23", 15, 0));
}

TEST_F(TornadicLesson, AbortOnlyExplainsAndTheWaitForXmitStopsTheClock) {
  // Key 6 is ABORT, which prints its explanation and keeps the lesson waiting for XMIT; the 8
  // after it changes nothing.
  enter(device.keypad('7'), 4).keypad('6').keypad('8').wait(30);
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 22, 3, "This merely aborts the SPECI, and returns to the one   ", 10, 12));
  EXPECT_TRUE(shows(vm(), 23, 3, "minute screen.  Hit the ", 10, 12));
  EXPECT_TRUE(shows(vm(), 23, 27, "XMIT", 15, 12));
  EXPECT_TRUE(shows(vm(), 2, 1, "12:07:00", 14, 0));  // 30 seconds later the clock still shows the ABORT
}

TEST_F(TornadicLesson, TransmitPromptComesAfterXmit) {
  // The script ends before an answer to the question, so the prompt is still on the screen.
  enter(device.keypad('7'), 4).keypad('1');
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 23, 11, "DO YOU WANT TO TRANSMIT (Y OR N) ?", 4, 0));
  EXPECT_EQ(vm().palette[4], 44);  // the lesson leaves the palette to the section
}

struct HintCase {
  char key;
  bool hint;
};

class GenobHint : public TornadicLesson, public testing::WithParamInterface<HintCase> {};

TEST_P(GenobHint, WhileTheEventShouldBeEnded) {
  begin_event();
  read_pages();
  // Sent as a typed character, which allows keys such as ; and < that are not on the numeric
  // keypad.
  device.keys(std::string(1, GetParam().key));
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 20, 3, "from the menu", 14, 0));
  // Compares both ways: the hint must appear for the keys marked true and must be absent for the
  // others.
  EXPECT_EQ(shows(vm(), 22, 3, "Just hit the GENOB key from the menu", 15, 0), GetParam().hint);
  EXPECT_EQ(clicks(), 0);
}

// The cases mark out a range of character codes: 2 and ; give the hint, while 1 below it and <
// above it do not. Key 8 is left out because it is GENOB, the key the lesson is waiting for.
INSTANTIATE_TEST_SUITE_P(Keys, GenobHint,
                         testing::Values(HintCase{'1', false}, HintCase{'2', true}, HintCase{'7', true},
                                         HintCase{'9', true}, HintCase{';', true}, HintCase{'<', false},
                                         HintCase{'0', false}),
                         [](const auto& info) {
                           // The key is a single character without a terminating zero, so its
                           // length of 1 is passed along with its address.
                           return "key_" + testing_support::case_name({&info.param.key, 1});
                         });

struct RefusalCase {
  // Keypad digits of the menu: 7 is TRNDO, 8 is WTRSP and 9 is FUNNL.
  char active, pressed;
  const char* message;
};

class Refusal : public TornadicLesson, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, AnotherEventCannotStartWhileOneIsActive) {
  const auto& c = GetParam();
  begin_event(c.active);
  read_pages();
  // The first 8 is GENOB and opens the menu; an 8 pressed after that means WTRSP.
  device.keypad('8').keypad(c.pressed).keypad('5');  // REM changes nothing now
  run_until_script_ends();
  EXPECT_TRUE(shows(vm(), 23, 2, c.message, 4, 0));
  EXPECT_TRUE(shows(vm(), 18, 3, "Now hit the appropriate special criteria key", 10, 0));
  // The single click belongs to the refused event. REM stays silent here, whereas it clicks while
  // the first event is being chosen.
  EXPECT_EQ(clicks(), 1);
}

// Three events give six pairs of different keys, and all six are listed. The message depends on
// the pressed key alone, so 7 then 9 and 8 then 9 are answered alike.
INSTANTIATE_TEST_SUITE_P(Table, Refusal,
                         testing::Values(RefusalCase{'7', '8', "CANNOT START WTRSP WITH TRNDO OR FUNNL ACTIVE"},
                                         RefusalCase{'7', '9', "CANNOT START FUNNL WITH TRNDO OR WTRSP ACTIVE"},
                                         RefusalCase{'8', '7', "CANNOT START TRNDO WITH WTRSP OR FUNNL ACTIVE"},
                                         RefusalCase{'8', '9', "CANNOT START FUNNL WITH TRNDO OR WTRSP ACTIVE"},
                                         RefusalCase{'9', '7', "CANNOT START TRNDO WITH WTRSP OR FUNNL ACTIVE"},
                                         RefusalCase{'9', '8', "CANNOT START WTRSP WITH TRNDO OR FUNNL ACTIVE"}),
                         [](const auto& info) {
                           // Starting from a std::string makes the characters append as text;
                           // adding a char to a bare literal would move its pointer instead.
                           return std::string("active_") + info.param.active + "_pressed_" + info.param.pressed;
                         });

TEST_F(TornadicLesson, EndingSpeciBecomesTheLastReportAndSetsTheSharedRemarks) {
  begin_event('9');
  read_pages();
  // Key 8 opens the menu, 7 is refused as another event, and 9 ends the active one. Pressing the
  // active event's key a second time is what ends it.
  device.keypad('8').keypad('7').keypad('9');  // a refused TRNDO, then the active FUNNL again
  device.keypad('6').keypad('1').keys("y");    // ABORT is ignored at the second transmission
  enter(device).wait(5);
  // The lesson has to return by itself now, with the ending SPECI transmitted.
  run_lesson();
  // No wait lies between the two key presses, so beginning and end both carry minute 07.
  EXPECT_TRUE(shows(vm(), 13, 2, "SPECI KQZV 241807Z 18017KT 10SM BKN080 21/04 A3001 RMK FUNNEL CLOUD B07    ", 15, 0));
  EXPECT_TRUE(shows(vm(), 14, 2, "FUNNEL CLOUD E07 AO2 RVRNO", 15, 0));
  EXPECT_TRUE(shows(vm(), 10, 17, "RMK FUNNEL CLOUD B07 FUNNEL CLOUD E07 AO2", 15, 0));
  EXPECT_TRUE(shows(vm(), 8, 17, "   ", 15, 0));
  EXPECT_TRUE(shows(vm(), 2, 27, "TRANSMITTING OBSERVATION", 4 + 16, 0));
  // The state holds both remarks joined by a blank, while the shared data keeps them apart for
  // other users.
  EXPECT_EQ(state.tornadic_remark, "FUNNEL CLOUD B07 FUNNEL CLOUD E07");
  EXPECT_EQ(con.shared().tornadic_begin_remark, "FUNNEL CLOUD B07");
  EXPECT_EQ(con.shared().tornadic_end_remark, "FUNNEL CLOUD E07");
}

}  // namespace

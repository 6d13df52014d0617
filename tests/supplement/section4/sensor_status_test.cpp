/*
 * Runs the sensor status lesson by itself and checks the table, the highlight that PREV moves up
 * it, and the initials that PROC asks for before it switches processing off. A test queues keys on
 * the run's device, calls run_lesson() and then reads the screen, the clicks and the tones left
 * behind. The keys must follow the lesson's order: six ENTERs past the explanations, three PREVs
 * up to CEILOMETER #1, PROC, then the initials and ENTER. In these tests run_lesson() comes back
 * false, since each script runs out before the lesson is over.
 */
#include <gtest/gtest.h>

#include <string>

#include "lesson_run.h"
#include "supplement/section4/lessons.h"
#include "support/screen.h"

namespace {

using section4_testing::LessonRun;
using supplement::section4::SectionState;
using testing_support::shows;

// Builds a fresh SectionState inside the callback, so processing switched off by one run cannot
// carry over into the next.
bool run_lesson(LessonRun& run) {
  return run.run([](console::Console& con) {
    SectionState state;
    supplement::section4::show_sensor_status_lesson(con, state);
  });
}

// The six ENTER prompts that explain the columns.
void past_the_explanations(testing_support::ScriptedDevice& device) {
  for (int i = 0; i < 6; ++i) device.key(console::key::enter);
}

struct SensorValues {
  int row;
  const char* name;
  const char* dcp;  // at columns 25-27
  // True stands for a P in the middle of the three cells, false for N/A.
  bool selftest, quality;
  const char* mode;  // at columns 58-61
};

// Rows must run from 6 upwards without a gap, in screen order, because the name check finds an
// entry as sensors[row - 6].
constexpr SensorValues sensors[] = {
    {6, "PRESSURE #1", " L ", true, true, "AUTO"},    {7, "PRESSURE #2", " L ", true, true, "AUTO"},
    {8, "PRESSURE #3", " L ", true, true, "AUTO"},    {9, "TEMPERATURE", " 1 ", true, true, "AUTO"},
    {10, "DEWPOINT", " 1 ", true, true, "AUTO"},      {11, "WIND SPEED/DIR", " 1 ", true, true, "AUTO"},
    {12, "PRES WEA #1", " 1 ", true, true, "AUTO"},   {13, "VISIBILITY #1", " 1 ", true, true, "AUTO"},
    {14, "CEILOMETER #1", " 1 ", true, true, "MAN "}, {15, "TIPPING BUCKET", " 1 ", false, true, "AUTO"},
    {16, "RVR", "N/A", false, false, "AUTO"},
};

TEST(SensorStatusPage, ShowsEverySensorUnderItsHeadingsWithTheFirstHighlight) {
  LessonRun run;
  // With no keys queued the lesson stops at its first ENTER prompt, so this is the page as it is
  // first drawn.
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 4, 4, " SENSOR              DCP#  SELFTEST  DATA QUALITY   AUTO/MAN  RPT PROC  ", 11, 0));
  for (const SensorValues& s : sensors) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(shows(vm, s.row, 25, s.dcp, 15, 0));
    // The field is compared twice for a P: three cells without a colour, then the letter alone in
    // 10 on 0. For example, TIPPING BUCKET has N/A at column 34 but a P at column 46.
    EXPECT_TRUE(s.selftest ? shows(vm, s.row, 34, " P ") && shows(vm, s.row, 35, "P", 10, 0)
                           : shows(vm, s.row, 34, "N/A", 15, 0));
    EXPECT_TRUE(s.quality ? shows(vm, s.row, 45, " P ") && shows(vm, s.row, 46, "P", 10, 0)
                          : shows(vm, s.row, 45, "N/A", 15, 0));
    EXPECT_TRUE(shows(vm, s.row, 58, s.mode, 15, 0));
    EXPECT_TRUE(shows(vm, s.row, 66, "  ON  "));
  }
  // Row 6 is left out because PRESSURE #1 carries the highlight and is compared in other colours
  // below.
  for (int row = 7; row <= 16; ++row) EXPECT_TRUE(shows(vm, row, 3, std::string(sensors[row - 6].name), 15, 0));

  // PRESSURE #1 in light grey, 20 cells; the 21st is not part of the bar.
  EXPECT_TRUE(shows(vm, 6, 3, "PRESSURE #1         ", 0, 7));
  // The bar covers columns 3 to 22, so column 23 must have the normal background.
  EXPECT_TRUE(shows(vm, 6, 23, " ", 15, 0));

  // The frame without the clock or any field, and the page's menu.
  EXPECT_TRUE(shows(vm, 2, 1, std::string(23, ' ')));
  EXPECT_TRUE(shows(vm, 2, 54, "HALDRIM MID-CONTINENT ARPT", 6, 0));
  EXPECT_TRUE(shows(vm, 3, 1, "┌───", 1, 0));
  EXPECT_TRUE(shows(vm, 24, 1, "└───", 1, 0));
  EXPECT_TRUE(shows(vm, 24, 58, "─┴──────┴──────┴──────┘", 1, 0));
  EXPECT_TRUE(shows(vm, 18, 59, "┌──────┬──────┬──────┤", 1, 0));
  EXPECT_TRUE(shows(vm, 17, 66, "STATUS", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 59, "│PRINT │PAGE  │PREV  │"));
  EXPECT_TRUE(shows(vm, 21, 59, "│      │PROC  │      │"));
  EXPECT_TRUE(shows(vm, 23, 59, "│EXIT  │BACK  │NEXT  │"));
  EXPECT_TRUE(shows(vm, 21, 67, "PROC ", 15, 0));
}

TEST(SensorStatusPage, FirstPrevWrapsToRvrWithTheWiderBrightBar) {
  LessonRun run;
  past_the_explanations(run.device);
  // The highlight starts on row 6, the top of the table, so a single PREV has to wrap to row 16.
  run.device.keypad('9');
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 6, 3, "PRESSURE #1          ", 15, 0));
  // This bar is 21 cells, columns 3 to 23, one more than the first highlight. The next check
  // starts at column 24 to show that it ends there.
  EXPECT_TRUE(shows(vm, 16, 3, "RVR                  ", 0, 15));
  EXPECT_TRUE(shows(vm, 16, 24, " N/A", 15, 0));
  EXPECT_TRUE(shows(vm, 22, 3, "be reporting erroneous data.  Press the ", 11, 0));  // still asked
}

TEST(SensorStatusPage, PrevWaitsIgnoreOtherKeysAndLeaveTheClockStill) {
  LessonRun run;
  past_the_explanations(run.device);
  // Of these keys just the three 9s count: the bar goes from row 6 to 16, then 15, then 14. The 3
  // and the 5 come while PREV is awaited and must change nothing; the 5 is PROC, which is not
  // accepted until the bar has reached CEILOMETER #1.
  run.device.wait(65).keypad('3').keypad('9').keypad('5').keypad('9').keypad('9').wait(2);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 16, 3, "RVR                  ", 15, 0));
  EXPECT_TRUE(shows(vm, 15, 3, "TIPPING BUCKET       ", 15, 0));
  EXPECT_TRUE(shows(vm, 14, 3, "CEILOMETER #1        ", 0, 15));
  EXPECT_TRUE(shows(vm, 19, 13, "Now press the ", 12, 0));
  EXPECT_TRUE(shows(vm, 19, 27, "PROC ", 15, 0));
  // 28 is colour 12 with 16 added for blinking.
  EXPECT_TRUE(shows(vm, 19, 35, "...", 28, 0));
  EXPECT_TRUE(shows(vm, 23, 3, std::string(56, ' ')));  // the instructions went with the second press
  // The last refresh was the ENTER prompt, over a minute before the script ran out.
  EXPECT_TRUE(shows(vm, 2, 1, "08:05:09", 14, 0));
}

// Expected on row 23 after accepted initials, so that a leftover rejection would be noticed.
constexpr const char* no_message = "                                        ";

struct InitialsCase {
  const char* name;
  const char* typed;  // as the keys give it; with Caps Lock on the program sees the case swapped
  // Number of clicks expected, which can exceed one for a single entry because each bad character
  // is rejected separately.
  int rejections;
  const char* message;  // on row 23
  // State in the RPT PROC column of row 14, three cells wide; "ON " has a trailing blank so that a
  // leftover F from OFF would show.
  const char* processing;
};

class Initials : public ::testing::TestWithParam<InitialsCase> {};

// Drives one entry through PROC and then looks at both outcomes. A rejection leaves its message,
// the retry instruction and processing on; an accepted entry turns processing off and brings the
// next explanation to row 18.
TEST_P(Initials, AreCheckedBeforeProcessingGoesOff) {
  const InitialsCase& c = GetParam();
  LessonRun run;
  past_the_explanations(run.device);
  // The wait outlasts the pauses after the rejections: three bad characters take a pause each
  // before the retry text is written.
  run.device.keypad('9').keypad('9').keypad('9').keypad('5').keys(c.typed).key(console::key::enter).wait(5);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_EQ(run.clicks(), c.rejections);
  // Blank cells show no foreground, so a colour is asked for only when there is a message.
  EXPECT_TRUE(shows(vm, 23, 2, c.message, c.rejections ? 12 : -1, 0));
  EXPECT_TRUE(shows(vm, 14, 68, c.processing));
  // Two characters are compared in colour, the part that is a letter in both "ON " and "OFF".
  EXPECT_TRUE(shows(vm, 14, 68, std::string(c.processing).substr(0, 2), 15, 0));
  if (c.rejections) {
    EXPECT_TRUE(shows(vm, 18, 3, "Try again...Press ", 14, 0));
    EXPECT_TRUE(shows(vm, 18, 21, "PROC ", 15, 0));
    EXPECT_TRUE(shows(vm, 18, 26, "and enter at least two initials", 14, 0));
    EXPECT_TRUE(shows(vm, 21, 3, std::string(56, ' '), -1, 0));
  } else {
    EXPECT_TRUE(shows(vm, 18, 3, "When we return to the one-minute screen, the sky", 13, 0));
  }
}

// The characters are judged before the length: "a1" gets the message about letters, although it
// holds one letter. "1 2" fails three times, the blank included, and gets no further click for
// being short. More than three letters are accepted.
INSTANTIATE_TEST_SUITE_P(
    Entries, Initials,
    ::testing::Values(InitialsCase{"digit_blank_digit", "1 2", 3, "INITIALS MUST BE LETTERS, CHANGE ABORTED", "ON "},
                      InitialsCase{"letter_and_digit", "a1", 1, "INITIALS MUST BE LETTERS, CHANGE ABORTED", "ON "},
                      InitialsCase{"one_letter", "a", 1, "MUST HAVE TWO INITIALS, CHANGE ABORTED", "ON "},
                      InitialsCase{"nothing", "", 1, "MUST HAVE TWO INITIALS, CHANGE ABORTED", "ON "},
                      InitialsCase{"lower_case", "AB", 0, no_message, "OFF"},
                      InitialsCase{"many_letters", "abcde", 0, no_message, "OFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SensorStatusPage, EachFailingCharacterIsRejectedWithItsOwnClickAndPause) {
  LessonRun run;
  past_the_explanations(run.device);
  run.device.keypad('9').keypad('9').keypad('9').keypad('5').keys("1 2").key(console::key::enter).wait(5);
  EXPECT_FALSE(run_lesson(run));
  ASSERT_EQ(run.clicks(), 3);
  const auto& tones = run.device.tones;
  // Starts at the second tone and compares each with the one before, so three clicks give two gaps
  // of at least a second.
  for (std::size_t i = 1; i < tones.size(); ++i) EXPECT_GE(tones[i].at - tones[i - 1].at, std::chrono::seconds(1));
}

TEST(SensorStatusPage, RejectedInitialsCanBeRetriedWithProc) {
  LessonRun run;
  past_the_explanations(run.device);
  // The short entry is refused here, and the two seconds let its pause pass before PROC is pressed
  // again.
  run.device.keypad('9').keypad('9').keypad('9').keypad('5').keys("a").key(console::key::enter).wait(2);
  run.device.keypad('5').keys("jk").key(console::key::enter).wait(2);
  EXPECT_FALSE(run_lesson(run));
  // The one click belongs to "a"; the retry with "jk" must add none.
  EXPECT_EQ(run.clicks(), 1);
  EXPECT_TRUE(shows(run.vm(), 14, 68, "OFF", 15, 0));
  EXPECT_TRUE(shows(run.vm(), 23, 2, std::string(40, ' ')));
}

}  // namespace

/*
 * Runs the five-minute observation lesson from the REVIEW OBSERVATION menu and checks its screens:
 * the recent list, the entry of a time, the archive page for that time and the two fixed pages.
 * Each run has its own start time and its own script, which must be complete before the lesson
 * begins. The helpers build on one another, with the way to the archive list passing through the
 * time entry. A run gives false if the script ended inside the lesson and true if the lesson was
 * left by its exit.
 */
#include <gtest/gtest.h>

#include <string>

#include "lesson_run.h"
#include "supplement/section4/lessons.h"
#include "support/screen.h"

namespace {

using section4_testing::LessonRun;
using testing_support::ScriptedDevice;
using testing_support::shows;
using testing_support::text_at;
using testing_support::utc;

// Local 12:37:20, 15:00:00 and 09:47:00 on 03/07/99.
const console::TimePoint local_1237 = utc(1999, 3, 7, 18, 37, 20);
// These moments are UTC, six hours ahead of local time; the lesson shows local times in its lists
// and UTC in the report groups.
const console::TimePoint local_1500 = utc(1999, 3, 7, 21, 0);
const console::TimePoint local_0947 = utc(1999, 3, 7, 15, 47);

// The lesson starts on the REVIEW OBSERVATION menu of the section's screen.
bool run_lesson(LessonRun& run) {
  // The section's screen has to be drawn first, because the lesson writes into its areas and menu.
  return run.run([](console::Console& con) {
    supplement::section4::draw_section4_screen(con);
    supplement::section4::run_five_minute_lessons(con);
  });
}

// Past the recent list and its explanations, up to the typing of the time.
void to_the_time_entry(ScriptedDevice& device) { device.wait(10).key("\r").key("\r").keypad('4'); }

// Through an accepted time to the REV2H page.
void to_the_archive_list(ScriptedDevice& device, const std::string& time) {
  // Enter closes the typed time, a second Enter goes on from there, and key 6 is REV2H. A time
  // that is refused would not get as far as this page.
  to_the_time_entry(device);
  device.keys(time).key("\r").key("\r").keypad('6');
}

TEST(RecentListScreen, ShowsTheLastHalfHourOldestAtTheTop) {
  LessonRun run(local_1237);
  run.device.wait(3);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  // At 12:37:20 the latest five-minute mark is 12:35, and six entries in steps of five minutes
  // reach back to 12:10.
  const char* times[] = {"12:10", "12:15", "12:20", "12:25", "12:30", "12:35"};
  for (int i = 0; i < 6; ++i) {
    // An observation takes two rows, so the six of them fill rows 4 to 15.
    const int row = 4 + 2 * i;
    SCOPED_TRACE(row);
    // Cuts the minutes out of the local time for the UTC group: 12:10 gives 10, and with day 07
    // and hour 18 the report reads 071810Z.
    const std::string minute = std::string(times[i]).substr(3);
    EXPECT_TRUE(
        shows(vm, row, 2, "03/07/99 " + std::string(times[i]) + ":31  5-MIN KQZV 0718" + minute + "Z 190", 15, 0));
    // The wind speed is not fixed, so it is read from the screen and held to a range. Comparing as
    // text works because both sides have two characters; a blank in place of the first digit would
    // sort below 10 and fail.
    const std::string speed = text_at(vm, row, 43, 2);
    EXPECT_TRUE(speed >= "10" && speed <= "18") << speed;
    EXPECT_TRUE(shows(vm, row, 45, "KT 10SM CLR 24/03 A3001 1410 25 ", 15, 0));
    EXPECT_TRUE(shows(vm, row + 1, 2, "700 180/19 RMK AO2 ", 15, 0));
  }
  EXPECT_TRUE(shows(vm, 17, 61, "REVIEW 5 MINUTE", 15, 0));
  EXPECT_TRUE(shows(vm, 21, 60, "ARC2H", 15, 0));
  EXPECT_TRUE(shows(vm, 17, 3, "Displayed are the five minute observations for the past", 13, 0));
}

struct EntryCase {
  const char* name;
  std::string typed;
  // Typed digits replace the letters of the HHMM template from the left, and the letters not yet
  // reached stay visible.
  const char* cells;  // columns 27-30
  int cursor_col;
};

class TimeEntryCells : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TimeEntryCells, HoldFourDigitsOverTheTemplate) {
  const EntryCase& c = GetParam();
  LessonRun run(local_1500);
  to_the_time_entry(run.device);
  // No Enter follows, so the entry is still open, with its cursor showing and ARC2H highlighted.
  run.device.keys(c.typed);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 21, 9, "ENTER TIME (LST): ", 3, 0));
  EXPECT_TRUE(shows(vm, 21, 27, c.cells, 0, 3));
  EXPECT_TRUE(shows(vm, 21, 60, "ARC2H", 0, 15));
  EXPECT_EQ(vm.cursor.row, 21);
  // The cursor stands in column 27 plus the number of digits held: 27 when empty, 31 after four,
  // just past the last cell.
  EXPECT_EQ(vm.cursor.col, c.cursor_col);
  EXPECT_TRUE(vm.cursor.visible);
}

// The fifth digit of 12345 replaces the fourth, and Backspace then removes it, leaving a blank
// cell instead of the template's M. In the last case the Backspace meets an empty entry and x and
// - are ignored, so two digits remain.
INSTANTIATE_TEST_SUITE_P(Keys, TimeEntryCells,
                         ::testing::Values(EntryCase{"template", "", "HHMM", 27},
                                           EntryCase{"fifth_digit_replaces_fourth", "12345", "1235", 31},
                                           EntryCase{"backspace", "12345\b", "123 ", 30},
                                           EntryCase{"letters_ignored", "\b1x-2", "12MM", 29}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  console::TimePoint now;
  std::string typed;
  const char* message;
  const char* hint;  // row 17
};

class TimeEntryError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TimeEntryError, ClicksAndExplainsAndWaitsForArc2h) {
  const ErrorCase& c = GetParam();
  LessonRun run(c.now);
  to_the_time_entry(run.device);
  // Key 5 after the refused time must do nothing; the one click counted below belongs to the
  // error.
  run.device.keys(c.typed).key("\r").keypad('5');
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_EQ(run.clicks(), 1);
  EXPECT_TRUE(shows(vm, 23, 2, c.message, 12, 0));
  EXPECT_TRUE(shows(vm, 17, 3, c.hint, 14, 0));
  // Prompt and digits are erased together, which leaves ARC2H as the way to a new attempt.
  EXPECT_TRUE(shows(vm, 21, 9, std::string(50, ' ')));
  EXPECT_TRUE(shows(vm, 21, 60, "ARC2H", 15, 0));
  EXPECT_FALSE(vm.cursor.visible);
}

// The hint follows the kind of error: a well-formed time outside the stored hours gets the
// explanation of what is stored, while an impossible or incomplete time just gets the invitation
// to try again.
INSTANTIATE_TEST_SUITE_P(
    Entries, TimeEntryError,
    ::testing::Values(ErrorCase{"too_old", local_1500, "0230", "TIME NOT FOUND", "VESK only stores 5-Minute data"},
                      ErrorCase{"later_today", local_1500, "1600", "TIME NOT FOUND", "VESK only stores 5-Minute data"},
                      ErrorCase{"minute_60", local_1500, "1260", "INVALID TIME", "Try again...Press the "},
                      ErrorCase{"hour_25", local_1500, "2500", "INVALID TIME", "Try again...Press the "},
                      ErrorCase{"two_digits", local_1500, "12", "INVALID TIME", "Try again...Press the "},
                      ErrorCase{"nothing", local_1500, "", "INVALID TIME", "Try again...Press the "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeEntryScreen, Arc2hAfterAnErrorStartsAnEmptyEntry) {
  LessonRun run(local_1500);
  to_the_time_entry(run.device);
  run.device.keys("12").key("\r").keypad('4').keys("9");
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  // The 9 stands in front of untouched template letters, so the 12 of the refused attempt is gone.
  EXPECT_TRUE(shows(vm, 21, 27, "9HMM", 0, 3));
  // Fourteen blanks are the length of TIME NOT FOUND, the longer of the two messages.
  EXPECT_TRUE(shows(vm, 23, 2, std::string(14, ' ')));
  EXPECT_TRUE(shows(vm, 17, 3, std::string(56, ' ')));  // the instructions are not shown again
}

struct ArchiveCase {
  const char* name;
  console::TimePoint now;
  std::string typed;
  const char* one_line;
  const char* first_group;
  // Observations expected on the page, from 1 to 6; the rows after them have to be blank.
  int observations;
};

class ArchiveOnePage : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(ArchiveOnePage, ListsForwardFromTheAcceptedTimeUpToThePresent) {
  const ArchiveCase& c = GetParam();
  LessonRun run(c.now);
  to_the_archive_list(run.device, c.typed);
  // Key 4 is ONE on this menu, the page that starts at the typed time.
  run.device.keypad('4');
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 19, 34, c.one_line, 0, 15));
  // The line itself has 22 characters and ends in column 55; the highlight goes on for two more
  // cells.
  EXPECT_TRUE(shows(vm, 19, 56, "  ", 0, 15));
  EXPECT_TRUE(shows(vm, 4, 2, std::string("5-MIN KQZV ") + c.first_group + " 19019KT 10SM SCT025 BKN050", 15, 0));
  EXPECT_TRUE(shows(vm, 5, 2, "RMK AO2 "));
  for (int i = 1; i < 6; ++i) {
    const int row = 4 + 2 * i;
    SCOPED_TRACE(row);
    // Rows beyond the expected number are checked for emptiness, so an observation from the future
    // would be noticed.
    if (i < c.observations) {
      EXPECT_TRUE(shows(vm, row, 2, "5-MIN KQZV "));
      EXPECT_TRUE(shows(vm, row + 1, 2, "RMK AO2 "));
    } else {
      EXPECT_TRUE(shows(vm, row, 2, std::string(78, ' ')));
    }
  }
  EXPECT_TRUE(shows(vm, 21, 60, " ONE ", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 60, "PRINT", 15, 0));
}

// From 0930 at 09:47 there are four: 0930, 0935, 0940 and 0945. At 09:00 the rounded 0945 lies
// ahead of the clock and is still listed, alone. Older starts fill the page of six. The local
// evening of the 6th is already the 7th in UTC, so 2330 becomes 070530Z.
INSTANTIATE_TEST_SUITE_P(
    Entries, ArchiveOnePage,
    ::testing::Values(ArchiveCase{"hours_ago", local_1500, "0930", "ONE: 03/07/99 0930 LST", "071530Z", 6},
                      ArchiveCase{"up_to_the_present", local_0947, "0930", "ONE: 03/07/99 0930 LST", "071530Z", 4},
                      ArchiveCase{"ahead_of_the_clock_rounded", local_0947 - std::chrono::minutes(47), "0947",
                                  "ONE: 03/07/99 0945 LST", "071545Z", 1},
                      ArchiveCase{"previous_evening", local_0947, "2330", "ONE: 03/06/99 2330 LST", "070530Z", 6},
                      ArchiveCase{"midnight_2400", local_0947, "2400", "ONE: 03/07/99 2400 LST", "070600Z", 6}),
    [](const auto& info) { return std::string(info.param.name); });

struct FixedCase {
  char key;
  // Place of the menu line that must be highlighted. THREE is two letters longer than TWO and
  // starts two columns earlier, which keeps the colons in line.
  int row, col;
  const char* line;
  // Day of the month in the reports; it must agree with the date in the highlighted line.
  const char* day;
};

class FixedArchivePage : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedArchivePage, ShowsItsFixedPage) {
  const FixedCase& c = GetParam();
  LessonRun run(local_1500);
  to_the_archive_list(run.device, "1200");
  run.device.keypad(c.key);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  const std::string prefix = std::string("KQZV 5-MIN ") + c.day;
  EXPECT_TRUE(shows(vm, c.row, c.col, c.line, 0, 15));
  EXPECT_TRUE(shows(vm, 4, 2, prefix + "1800Z 01006KT 10SM BKN050 16/13 A3032 1120 86 1500 360/06 RMK AO2", 15, 0));
  // The first observation fits in one row, so the second row of its pair stays blank. The next one
  // is longer and continues in row 7.
  EXPECT_TRUE(shows(vm, 5, 2, std::string(75, ' ')));
  EXPECT_TRUE(shows(vm, 6, 2, prefix + "1805Z VRB04KT 6SM HZ FEW035 BKN050 16/13 A3032 1120 86 1500 "));
  EXPECT_TRUE(shows(vm, 7, 2, "VRB/04 RMK AO2" + std::string(61, ' ')));
  EXPECT_TRUE(shows(vm, 9, 2, "360/07 RMK AO2"));
  EXPECT_TRUE(shows(vm, 14, 2, prefix + "1825Z 03008KT 10SM BKN050 17/14 A3032 1120 83 1600 030/08 RMK AO2"));
  // ONE keeps its normal colours, as the highlight belongs to the chosen page alone.
  EXPECT_TRUE(shows(vm, 19, 34, "ONE: 03/07/99 1200 LST", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 74, "NEXT ", 15, 0));
}

INSTANTIATE_TEST_SUITE_P(Keys, FixedArchivePage,
                         ::testing::Values(FixedCase{'5', 20, 34, "TWO: 07/02/96 1200 LST", "02"},
                                           FixedCase{'6', 21, 32, "THREE: 07/09/96 1200 LST", "09"}),
                         [](const auto& info) { return std::string(1, info.param.key); });

TEST(ArchiveList, ExitBeforeChoosingLeavesAtOnce) {
  LessonRun run(local_1500);
  to_the_archive_list(run.device, "1200");
  // Key 3 does nothing before a page has been chosen, so row 4 is still blank at the end; key 1
  // then leaves the lesson.
  run.device.keypad('3').keypad('1');
  EXPECT_TRUE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 17, 62, "REVIEW 2 HOUR", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 34, "ONE: 03/07/99 1200 LST", 15, 0));
  EXPECT_TRUE(shows(vm, 20, 34, "TWO: 07/02/96 1200 LST", 15, 0));
  EXPECT_TRUE(shows(vm, 21, 32, "THREE: 07/09/96 1200 LST", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 2, std::string(78, ' ')));
}

}  // namespace

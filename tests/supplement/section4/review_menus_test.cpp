/*
 * Drives the REVIEW lessons with scripted keys and checks which texts remain when one page or menu
 * replaces another. Each script stops while the lesson is waiting, so the expected result of a run
 * is false and the screen shows the step reached. Keys are consumed in order, so each test must
 * first pass the earlier pages.
 */
#include <gtest/gtest.h>

#include <string>

#include "lesson_run.h"
#include "supplement/oid_menu.h"
#include "supplement/section4/lessons.h"
#include "support/screen.h"

namespace {

using section4_testing::LessonRun;
using testing_support::shows;

// The lesson starts with the REVIEW menu on the section's screen, upper panel and lesson rows clear.
bool run_lesson(LessonRun& run) {
  return run.run([](console::Console& con) {
    namespace s4 = supplement::section4;
    s4::draw_section4_screen(con);
    s4::clear_upper_panel(con);
    s4::clear_lesson_rows(con, s4::SectionState{});
    // The menu has to be drawn after the clearing calls, since the lesson expects it to be on the
    // screen already.
    supplement::show_menu(con, supplement::Menu::review);
    s4::run_review_lessons(con);
  });
}

TEST(ReviewLesson, SecondGlossaryPageKeepsTheHeadingTitleAndGrid) {
  LessonRun run;
  run.device.key(console::key::enter).wait(6);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 4, 3, "These are the functions of the other keys on the Review screen:", 11, 0));
  EXPECT_TRUE(shows(vm, 6, 3, "EDTLG ", 15, 0));
  EXPECT_TRUE(shows(vm, 6, 9, "- As mentioned earlier, the edit log records all edit actions on the", 14, 0));
  EXPECT_TRUE(shows(vm, 15, 3, "      processing is turned on/off or when a sensor fails.", 14, 0));
  // The first page is gone up to the menu title and the grid.
  EXPECT_TRUE(shows(vm, 16, 3, std::string(75, ' ')));
  // The blank stretches stop just short of what must survive: 63 columns from 3 end at 65, before
  // the title at 66, and on row 20, 56 columns end at 58, before the grid at 59.
  EXPECT_TRUE(shows(vm, 17, 3, std::string(63, ' ')));
  EXPECT_TRUE(shows(vm, 17, 66, "REVIEW", 15, 0));
  EXPECT_TRUE(shows(vm, 20, 3, std::string(56, ' ')));
  EXPECT_TRUE(shows(vm, 18, 59, "┌──────┬──────┬──────┤", 1, 0));
  EXPECT_TRUE(shows(vm, 23, 3, "      Press the ", 13, 0));
  EXPECT_TRUE(shows(vm, 23, 19, "SITE ", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 24, "key to continue", 13, 0));
  EXPECT_TRUE(shows(vm, 23, 39, "...", 29, 0));
}

TEST(ReviewLesson, SitePageWaitsForBackOnlyThenTheReviewMenuForRpt) {
  LessonRun run;
  // The 7 comes while the SITE page accepts only BACK, so it must be dropped; the 2 then returns
  // to the menu. Had the 7 been kept, the lesson would have moved past the RPT prompt checked
  // below.
  run.device.key(console::key::enter).keypad('4').key(console::key::enter).keypad('7').keypad('2').wait(2);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 17, 66, "REVIEW", 15, 0));
  EXPECT_TRUE(shows(vm, 19, 60, " RPT ", 15, 0));
  EXPECT_TRUE(shows(vm, 18, 3, "Now press the ", 14, 0));
  EXPECT_TRUE(shows(vm, 18, 17, "RPT ", 15, 0));
  EXPECT_TRUE(shows(vm, 4, 3, std::string(77, ' ')));
}

TEST(ReviewLesson, ReviewObservationMenuKeepsExitAndAsksFor5min) {
  LessonRun run;
  // Here BACK (2) comes before RPT (7), so the 7 is accepted and opens the next menu.
  run.device.key(console::key::enter).keypad('4').key(console::key::enter).keypad('2').keypad('7');
  run.device.key(console::key::enter).wait(20);
  EXPECT_FALSE(run_lesson(run));
  const auto& vm = run.vm();
  EXPECT_TRUE(shows(vm, 17, 60, "REVIEW OBSERVATION", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 60, "EXIT ", 15, 0));
  EXPECT_TRUE(shows(vm, 23, 67, "BACK ", 15, 0));
  EXPECT_TRUE(shows(vm, 5, 3, "DSM  ", 15, 0));
  EXPECT_TRUE(shows(vm, 16, 3, std::string(77, ' ')));
  EXPECT_TRUE(shows(vm, 17, 3, "Only an observer can change daily/monthly summary       ", 12, 0));
  EXPECT_TRUE(shows(vm, 21, 3, "Press the ", 13, 0));
  EXPECT_TRUE(shows(vm, 21, 13, "5MIN ", 15, 0));
  // The prompt is one line in several colours: 5MIN and its blank fill columns 13 to 17, and the
  // word before the dots takes 18 to 20.
  EXPECT_TRUE(shows(vm, 21, 21, "...", 29, 0));
}

}  // namespace

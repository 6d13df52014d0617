#include "shared/closing_screen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/screen.h"
#include "support/scripted_device.h"

namespace {

using testing_support::ScriptExhausted;
using testing_support::shows;

// Frames are paced 55 ms apart; the first is drawn right after the one-second pause.
constexpr double first_frame = 1.0;
// Counting from 1, frame n starts at 1.0 + (n - 1) * 0.055 seconds, so frame 2 runs from 1.055 to
// 1.110. The tests stop well inside a frame, not on its edge.
constexpr double frame_gap = 0.055;

// Columns count from 1 and come back in ascending order. The mark is a string, not a char, because
// symbols such as ∞ take several bytes in UTF-8.
std::vector<int> columns_with(const console::VideoMemory& vm, int row, const std::string& mark) {
  std::vector<int> found;
  for (int col = 1; col <= 80; ++col)
    if (testing_support::text_at(vm, row, col, 1) == mark) found.push_back(col);
  return found;
}

std::vector<int> rows_with(const console::VideoMemory& vm, int col, const std::string& mark) {
  std::vector<int> found;
  for (int row = 1; row <= 25; ++row)
    if (testing_support::text_at(vm, row, col, 1) == mark) found.push_back(row);
  return found;
}

// The border's marks are five cells apart, so the first position alone fixes a frame's pattern:
// every_fifth(1, 80) gives 1, 6, 11 up to 76, which is 16 marks.
std::vector<int> every_fifth(int first, int last) {
  std::vector<int> out;
  for (int v = first; v <= last; v += 5) out.push_back(v);
  return out;
}

class ClosingScreen : public ::testing::Test {
 protected:
  testing_support::ScriptedDevice device;
  console::Console con{device};

  // Runs the closing screen until the script runs out.
  void run_until_script_ends(shared::ClosingCredits credits = shared::ClosingCredits::three) {
    // Running out of script is the expected way to stop here; a normal return or a ProgramEnd
    // fails the test. What was drawn up to then stays in con for the checks.
    EXPECT_THROW(shared::closing_screen(con, credits), ScriptExhausted);
  }
};

TEST_F(ClosingScreen, DrawsTheNameOnItsPlateWithinItsBounds) {
  con.mouse_show();         // as in the main menu
  run_until_script_ends();  // stops in the one-second pause after the picture
  const auto& vm = con.video();
  EXPECT_EQ(vm.mode, console::ScreenMode::graphics);
  EXPECT_EQ(vm.mouse.shown, 0);
  const int palette[][2] = {{1, 60}, {4, 43}, {9, 37}, {13, 38}, {14, 29}, {15, 50}};
  for (const auto& [attribute, colour] : palette) EXPECT_EQ(vm.palette[attribute], colour) << attribute;

  int letter_pixels = 0;
  for (int y = 0; y < console::screen_height; ++y)
    for (int x = 0; x < console::screen_width; ++x) {
      const int p = vm.pixels[y][x];
      // The plate reaches ten pixels beyond the letters' bounds on each side. Outside it each
      // pixel must be 0; on it a pixel is either 15, and then within the letters' bounds, or 9.
      const bool on_plate = x >= 100 && x <= 423 && y >= 115 && y <= 185;
      const bool in_letters = x >= 110 && x <= 413 && y >= 125 && y <= 175;
      if (!on_plate) {
        ASSERT_EQ(p, 0) << x << "," << y;
      }
      if (p == 15) {
        ASSERT_TRUE(in_letters) << x << "," << y;
        ++letter_pixels;
      } else if (on_plate) {
        ASSERT_EQ(p, 9) << x << "," << y;
      }
    }
  // Four filled letters, one about every 75 pixels: each of their strips holds plenty of white.
  for (int left = 110; left < 410; left += 75) {
    // Strips start at x 110, 185, 260 and 335 and are 70 pixels wide and 51 high, or 3570 pixels.
    // More than 1000 white ones rule out a missing letter or a bare thin outline without fixing
    // the exact shape.
    int in_strip = 0;
    for (int y = 125; y <= 175; ++y)
      for (int x = left; x < left + 70 && x <= 413; ++x) in_strip += vm.pixels[y][x] == 15;
    EXPECT_GT(in_strip, 1000) << "letter at x " << left;
  }
  EXPECT_GT(letter_pixels, 4000);
}

// One number of credits, and whether row 19 carries text with it.
struct CreditsCase {
  shared::ClosingCredits credits;
  bool row_19_written;
};

// Takes only the parameter interface, because ClosingScreen already derives from Test;
// TestWithParam would bring in a second Test base.
class ClosingTexts : public ClosingScreen, public ::testing::WithParamInterface<CreditsCase> {};

TEST_P(ClosingTexts, ShowsTheMessageCreditsAndKeyRequest) {
  // Stops 20 ms into the first frame, when the texts must already be on the screen.
  device.wait(first_frame + 0.02);
  run_until_script_ends(GetParam().credits);
  const auto& vm = con.video();
  EXPECT_TRUE(shows(vm, 4, 4, "This concludes the Introductory Computer-based Training Tutorial for the", 15, 0));
  EXPECT_TRUE(shows(vm, 5, 4, "Versatile Environmental Sensor Kit. For further information consult your", 15, 0));
  EXPECT_TRUE(shows(vm, 6, 4, "VESK Ready Reference Guide ", 14, 0));
  EXPECT_TRUE(shows(vm, 6, 31, "or ", 15, 0));
  EXPECT_TRUE(shows(vm, 6, 34, "Software Users Manual.", 14, 0));
  for (int row : {17, 18, 19}) {
    if (row == 19 && !GetParam().row_19_written) {
      // Columns 2 to 79 only: columns 1 and 80 belong to the turning border.
      EXPECT_EQ(testing_support::text_at(vm, row, 2, 78), std::string(78, ' '));
      continue;
    }
    EXPECT_EQ(testing_support::text_at(vm, row, 2, 33), std::string(33, ' ')) << row;  // it starts at column 35
    EXPECT_NE(testing_support::text_at(vm, row, 35, 1), " ") << row;
    EXPECT_EQ(vm.cell(row, 35).fg, 9) << row;
  }
  EXPECT_TRUE(shows(vm, 21, 27, "Press Any Key to Continue", 13, 0));
}

INSTANTIATE_TEST_SUITE_P(Copies, ClosingTexts,
                         ::testing::Values(CreditsCase{shared::ClosingCredits::three, true},
                                           CreditsCase{shared::ClosingCredits::two, false}),
                         [](const auto& info) {
                           return info.param.credits == shared::ClosingCredits::three ? "three_credits" : "two_credits";
                         });

TEST_F(ClosingScreen, BorderTurnsCounterClockwiseFrameByFrame) {
  device.wait(first_frame + 0.02);  // the script ends inside the first frame
  run_until_script_ends();
  const auto& vm = con.video();
  EXPECT_EQ(columns_with(vm, 1, "∞"), every_fifth(1, 80));
  EXPECT_EQ(columns_with(vm, 22, "∞"), every_fifth(2, 80));
  EXPECT_EQ(rows_with(vm, 80, "Ω"), (std::vector<int>{5, 10, 15, 20}));
  EXPECT_EQ(rows_with(vm, 1, "¥"), (std::vector<int>{3, 8, 13, 18}));
  EXPECT_EQ(vm.cell(1, 1).fg, 4);

  // A run cut off by the exception can't be resumed, so the second frame needs a new device and
  // console that play the screen again from its start.
  testing_support::ScriptedDevice next_device;
  console::Console next{next_device};
  next_device.wait(first_frame + frame_gap + 0.02);  // inside the second frame
  EXPECT_THROW(shared::closing_screen(next), ScriptExhausted);
  const auto& after = next.video();
  // The mark at 6 moves to 5, and the one at 1 leaves the row while another appears at 80, so
  // there are still 16.
  EXPECT_EQ(columns_with(after, 1, "∞"), every_fifth(5, 80));              // one column left
  EXPECT_EQ(columns_with(after, 22, "∞"), every_fifth(3, 80));             // one column right
  EXPECT_EQ(rows_with(after, 80, "Ω"), (std::vector<int>{4, 9, 14, 19}));  // one row up
  EXPECT_EQ(rows_with(after, 1, "¥"), (std::vector<int>{4, 9, 14, 19}));   // one row down
}

TEST_F(ClosingScreen, KeyWaitingBeforeTheAnimationIsThrownAway) {
  // With the first pause cut short, 0.3 seconds outlasts five frames (0.275), so a key that was
  // kept would have had its chance to stop the border.
  device.keys("q").wait(0.3);  // the key ends the first pause, then must not stop the border
  run_until_script_ends();
  // Only the number is checked: 80 columns hold 16 marks in whichever of the five positions the
  // border stands.
  EXPECT_EQ(columns_with(con.video(), 1, "∞").size(), 16U);
  EXPECT_TRUE(shows(con.video(), 21, 27, "Press Any Key to Continue", 13, 0));
}

TEST_F(ClosingScreen, KeyDuringTheAnimationStopsItOnlyAfterTheFiveFrames) {
  // The key arrives during frame 2; the script ends inside frame 4, so the border must still run.
  device.wait(first_frame + frame_gap + 0.01).keys("x").wait(2 * frame_gap);
  // The key comes at 1.065 seconds and the script ends at 1.175, inside frame 4 (1.165 to 1.220).
  // The top row's first mark has gone from column 1 to 5, 4 and then 3.
  run_until_script_ends();
  EXPECT_EQ(columns_with(con.video(), 1, "∞"), every_fifth(3, 80));  // frame 4
  EXPECT_TRUE(shows(con.video(), 21, 27, "Press Any Key to Continue", 13, 0));
}

// The closing screen leaves the traps armed: F2 during the animation runs its handler, and
// leaving by it puts back text mode and the palette that was set before the closing screen.
TEST_F(ClosingScreen, F2StaysArmedAndLeavesWithTheScreenAsItWas) {
  int fired = 0;
  con.on_function_key(2, [&fired] {
    ++fired;
    throw console::LeaveTo{[] {}};
  });
  con.enable_function_key(2);
  con.set_palette(4, 37);  // as a lesson may have set it
  const std::vector<int> before(std::begin(con.video().palette), std::end(con.video().palette));
  device.wait(first_frame + 0.1).key(console::key::function(2)).wait(10);
  EXPECT_THROW(shared::closing_screen(con), console::LeaveTo);
  EXPECT_EQ(fired, 1);
  const auto& vm = con.video();
  EXPECT_EQ(vm.mode, console::ScreenMode::text);
  EXPECT_EQ(std::vector<int>(std::begin(vm.palette), std::end(vm.palette)), before);
}

TEST_F(ClosingScreen, EndsWithAWipedScreenAndTheLocksOff) {
  // Starts with bits 0x40 and 0x20 set besides 0x80. The end must clear those two and keep 0x80,
  // so 0xE0 becomes 0x80.
  con.set_keyboard_flags(0xE0);
  // The key comes during frame 2, and ten more seconds leave time for the remaining frames and the
  // wipe.
  device.wait(first_frame + 0.1).keys("x").wait(10);
  try {
    shared::closing_screen(con);
    FAIL() << "the closing screen returned";
  } catch (const console::ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  const auto& vm = con.video();
  EXPECT_EQ(vm.keyboard_flags, 0x80);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(testing_support::row_text(vm, row), "") << row;
  // Blank text rows say nothing about the picture, so the pixel plane is counted separately.
  int lit = 0;
  for (const auto& line : vm.pixels)
    for (const auto p : line) lit += p != 0;
  EXPECT_EQ(lit, 0);  // the picture scrolled out of sight
}

}  // namespace

// VESKSUP's start-up: its traps, the dispatch on the section number and the way back.
#include "supplement/vesksup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "section2_fixture.h"
#include "support/screen.h"

namespace {

using section2_testing::Section2;
using testing_support::ChainRequest;
using testing_support::shows;

class Vesksup : public Section2 {
 protected:
  // Runs VESKSUP itself (no walk into VESKTUT) and returns what it handed over, if it did.
  std::optional<console::SharedValues> hand_over(console::SharedValues start, std::vector<std::string> args = {}) {
    console::Console con(device, std::move(start));
    try {
      // On this device the start of another program arrives as a thrown ChainRequest. Catching it
      // here stops before VESKTUT runs, and the encoded values can be read back just as they were
      // handed over.
      supplement::run_vesksup(con, args);
    } catch (const ChainRequest& chain) {
      chain_path = chain.program_path;
      return console::decode_handover(chain.handover);
    } catch (const testing_support::ScriptExhausted&) {
    }
    // Reached when the script ran out or when VESKSUP returned without starting another program.
    return std::nullopt;
  }
  // Set by hand_over() when a program was requested, and otherwise left as it was, so read it
  // after checking that values came back.
  std::string chain_path;
};

TEST_F(Vesksup, HandsEveryNumberButTwoToFourStraightBackToVesktut) {
  struct Case {
    int section;
    std::vector<std::string> args;
  };
  // The numbers lie on both sides of the range from two to four, with a negative one among them.
  // The entry with an argument shows that this makes no difference.
  const Case cases[] = {{0, {}}, {0, {"extra"}}, {1, {}}, {5, {}}, {-2, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    restart();
    console::SharedValues start;
    start.section_number = static_cast<std::int16_t>(c.section);
    start.trainee_initials = "xy ";
    const auto values = hand_over(start, c.args);
    // Stops the test if nothing was handed over, because the lines below dereference the result.
    ASSERT_TRUE(values);
    EXPECT_EQ(chain_path, "/opt/vesk/vesktut");
    EXPECT_EQ(values->section_number, c.section) << "the dispatch leaves the number alone";
    EXPECT_EQ(values->trainee_initials, "xy ");
    EXPECT_EQ(values->other_program_path, "/opt/vesk/vesktut");
    // The palette is set even when no section runs, so VESKTUT takes over a screen with these two
    // entries changed.
    EXPECT_EQ(vm().palette[4], 44);
    EXPECT_EQ(vm().palette[8], 31);
  }
}

TEST_F(Vesksup, AMissingVesktutEndsInTheErrorScreen) {
  device.missing_programs = {"vesktut"};
  device.wait(5);
  // Default shared values select none of the sections, so the program tries to hand back at once
  // and fails because VESKTUT is missing.
  const auto result = testing_support::walk(device, "vesksup", {});
  EXPECT_TRUE(result.ended);
  EXPECT_TRUE(shows(vm(), 2, 2, "Unexpected Error.  Error Number:  53 "));
  EXPECT_TRUE(shows(vm(), 3, 2, "Returning to System"));
}

TEST_F(Vesksup, F2WaitsASecondThenReturnsToTheMainMenuWithTheInitials) {
  // F2 holds for a second before the hand-over, so the script goes on for three; if it ended
  // sooner, hand_over() would return nothing.
  to_tour().wait(3).key(console::key::function(2)).wait(3);  // F2 in the tour
  console::SharedValues start;
  start.section_number = 2;
  start.trainee_initials = "ab ";
  const auto before = device.now();
  const auto values = hand_over(start);
  ASSERT_TRUE(values);
  EXPECT_EQ(chain_path, "/opt/vesk/vesktut");
  // The run began with section 2, so the 1 shows that F2 changes the number, unlike the plain
  // dispatch above.
  EXPECT_EQ(values->section_number, 1);
  EXPECT_EQ(values->trainee_initials, "ab ");
  EXPECT_GE(device.now() - before, std::chrono::seconds(1));
}

TEST_F(Vesksup, F2IsOffDuringTheKeypadsLesson) {
  // F2 while the lesson's first texts are shown.
  device.keys("\r").wait(section2_testing::scroll_time).keys("\r").wait(5).key(console::key::function(2)).wait(20);
  // Twenty seconds after F2 the lesson must still be on its graphics screen, with VESKSUP the only
  // program that ran.
  const auto result = run();
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  EXPECT_EQ(vm().mode, console::ScreenMode::graphics);
  EXPECT_TRUE(shows(vm(), 21, 10, " - The Auxiliary Keypad", 11, 0));
}

TEST_F(Vesksup, F10LeavesTheProgram) {
  device.key(console::key::function(10)).wait(5);
  const auto result = run();
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  // Both lock bits are off after the exit.
  EXPECT_EQ(vm().keyboard_flags, 0x80);
}

TEST_F(Vesksup, F7EndsThroughTheClosingScreen) {
  // Half a second is enough to enter the closing screen but not to finish it, so the run stops
  // with that screen's mode and palette in place.
  device.key(console::key::function(7)).wait(0.5);
  const auto result = run();
  EXPECT_FALSE(result.ended) << "the closing screen is still running";
  EXPECT_EQ(result.programs, std::vector<std::string>{"vesksup"});
  EXPECT_EQ(vm().mode, console::ScreenMode::graphics);
  EXPECT_EQ(vm().palette[1], 60);
}

TEST_F(Vesksup, F2OnTheClosingScreenOpensVesktutsMenuInTextModeWithTheStartPalette) {
  device.key(console::key::function(7)).wait(1.5).key(console::key::function(2)).wait(2);
  const auto result = run();
  EXPECT_EQ(result.programs, (std::vector<std::string>{"vesksup", "vesktut"}));
  EXPECT_EQ(vm().mode, console::ScreenMode::text);
  const std::uint8_t start_palette[16] = {0, 1, 2, 3, 44, 45, 38, 7, 31, 57, 58, 59, 60, 61, 62, 63};
  for (int attribute = 0; attribute < 16; ++attribute)
    EXPECT_EQ(vm().palette[attribute], start_palette[attribute]) << attribute;
  EXPECT_TRUE(shows(vm(), 3, 30, "The VESK tutorial main menu ", 4, 0));
}

}  // namespace

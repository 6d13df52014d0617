#include "section3_fixture.h"
#include "support/case_name.h"

namespace {

using namespace section3_testing;

struct PromptCase {
  Confirmation variant;
  const char* keys;  // as the keys produce them without Caps Lock
  bool returns;
  const char* answer;  // what the answer cell shows at the end; nullptr: nothing was typed there
  bool hint;
  int clicks;
};

class ConfirmationPrompt : public Section3Screen, public testing::WithParamInterface<PromptCase> {};

TEST_P(ConfirmationPrompt, OnlyTheLastKeyBeforeEnterCounts) {
  const auto& c = GetParam();
  device.keys(c.keys).wait(1);  // time for the clicks to sound
  if (c.returns)
    confirmation_prompt(con, c.variant);
  else
    EXPECT_THROW(confirmation_prompt(con, c.variant), ScriptExhausted);

  const bool transmit = c.variant == Confirmation::transmit;
  const int row = transmit ? 23 : 22;
  const int answer_col = transmit ? 47 : 44;
  if (transmit)
    EXPECT_TRUE(shows(vm(), 23, 11, "DO YOU WANT TO TRANSMIT (Y OR N) ?", 4, 0));
  else
    EXPECT_TRUE(shows(vm(), 22, 10, "DO YOU WANT TO CANCEL (Y OR N)?", 15, 0));
  if (c.answer) {
    EXPECT_TRUE(shows(vm(), row, answer_col, c.answer, 0, 11));
  }
  const char* hint = transmit ? "Just hit Y then <ENTER> to transmit the observation"
                              : "Just hit Y then <ENTER> to cancel the observation";
  EXPECT_EQ(shows(vm(), transmit ? 15 : 23, transmit ? 15 : 3, hint, 14, 11), c.hint);
  EXPECT_EQ(clicks(), c.clicks);
  if (!c.returns) {
    // The block cursor rests one column right of the answer when transmitting, on it when cancelling.
    EXPECT_EQ(vm().cursor.row, row);
    EXPECT_EQ(vm().cursor.col, transmit ? 48 : 44);
    EXPECT_TRUE(vm().cursor.visible);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConfirmationPrompt,
    testing::Values(PromptCase{Confirmation::transmit, "y\r", true, "Y", false, 0},
                    PromptCase{Confirmation::transmit, "Y\r", true, "Y", false, 0},  // "y" is shown as "Y"
                    PromptCase{Confirmation::transmit, "yn\r", false, "N", true, 1},
                    PromptCase{Confirmation::transmit, "ny\r", true, "Y", false, 0},
                    PromptCase{Confirmation::transmit, "\r", false, nullptr, true, 1},
                    PromptCase{Confirmation::transmit, "y\x1b\r", false, "Y", true, 2},  // Esc clicks, unsets
                    PromptCase{Confirmation::cancel, "\r", false, nullptr, true, 0},
                    PromptCase{Confirmation::cancel, "y \r", false, " ", true, 0},
                    PromptCase{Confirmation::cancel, "y\r", true, "Y", false, 0}),
    [](const auto& info) {
      return (info.param.variant == Confirmation::transmit ? "transmit_" : "cancel_") +
             testing_support::case_name(info.param.keys);
    });

}  // namespace

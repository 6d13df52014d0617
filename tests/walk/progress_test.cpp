// Progress along the whole road: each section is begun where it starts and counts as
// done at its closing choice, and what is done stays done across the hand-overs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"
#include "support/walk/whole_road.h"

namespace {

struct Seen {
  int done;      // the sections done, one bit each
  int progress;  // the section in progress
  std::string screen;
};

// Every change of the progress the host sees, with the screen it sees beside it.
class ProgressDevice : public testing_support::ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  void present() override {
    ScriptedDevice::present();
    const console::Progress& now = video().progress;
    if (!seen.empty() && seen.back().done == now.sections_done && seen.back().progress == now.section_in_progress)
      return;
    seen.push_back({now.sections_done, now.section_in_progress, testing_support::screen_dump(video())});
  }
  std::vector<Seen> seen;
};

TEST(Progress, EachSectionIsDoneAtItsClosingChoiceAndStaysDone) {
  const std::time_t start = 1'800'000'000;
  ProgressDevice device(console::TimePoint{std::chrono::seconds(start)});
  testing_support::script_whole_road(device, start);
  ASSERT_TRUE(testing_support::walk(device, "vesktut").ended);

  // The line of each closing choice that offers the way on.
  const char* choice[] = {"(C) to continue to the next section, or", "(C) to Continue to the next section, or",
                          "(C) to Continue to the last section, or", "(E) to end the program"};
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {3, 2},
                                                     {3, 3}, {7, 3}, {7, 4}, {15, 4}};
  ASSERT_EQ(device.seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Seen& seen = device.seen[i];
    EXPECT_EQ(seen.done, expected[i].first) << "change " << i;
    EXPECT_EQ(seen.progress, expected[i].second) << "change " << i;
    if (i == 0 || seen.done == device.seen[i - 1].done) continue;
    EXPECT_NE(seen.screen.find(choice[seen.progress - 1]), std::string::npos)
        << "section " << seen.progress << " done on another screen:\n"
        << seen.screen;
  }
}

}  // namespace

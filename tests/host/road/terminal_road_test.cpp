// Every frame of the whole road through the tutorial, as the terminal host draws them, on
// terminals of 80x25 and 80x24: each frame is shown right, and on 24 rows every cell that
// holds something is in view whenever it is on the screen, except while rows 1 and 25 both
// hold something (counted and shown).
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "host/terminal_replay.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"
#include "support/walk/whole_road.h"

namespace {

using terminal_replay::ColourDepth;
using terminal_replay::Replay;
using terminal_replay::Terminal;

// A cell looks different from an empty one (a blank on attribute 0): ink in either blink phase, another
// background, a picture's pixels or the mouse pointer.
bool holds_something(const console::VideoMemory& vm, int row, int col) {
  auto rgb = [&](int attribute) { return console::ega_rgb(vm.palette[attribute & 15] & 63); };
  const console::Cell& cell = vm.cells[row][col];
  if (vm.mouse.shown && row == vm.mouse.y / 8 && col == vm.mouse.x / 8) return true;
  const bool printed = cell.code != ' ' && cell.code != 0;
  if (vm.mode == console::ScreenMode::graphics && !printed) {
    for (int y = 0; y < console::glyph_height; ++y)
      for (int x = 0; x < console::glyph_width; ++x)
        if (rgb(vm.pixels[row * console::glyph_height + y][col * console::glyph_width + x]) != rgb(0)) return true;
    return false;
  }
  return rgb(cell.bg) != rgb(0) || (printed && rgb(cell.fg) != rgb(cell.bg));
}

bool row_holds_something(const console::VideoMemory& vm, int row) {
  for (int col = 0; col < console::text_cols; ++col)
    if (holds_something(vm, row, col)) return true;
  return vm.mode == console::ScreenMode::text && vm.cursor.visible && vm.cursor.row == row + 1;
}

// Draws every presented frame on each terminal and checks it.
class RoadDevice : public testing_support::ScriptedDevice {
 public:
  RoadDevice(console::TimePoint start, const std::vector<Terminal>& terminals) : ScriptedDevice(start) {
    for (const Terminal& t : terminals) replays.emplace_back(t);
  }
  void present() override {
    ScriptedDevice::present();
    ++frames;
    const console::VideoMemory& vm = video();
    const bool first = row_holds_something(vm, 0), last = row_holds_something(vm, console::text_rows - 1);
    both_ends += first && last ? 1 : 0;
    last_used += last ? 1 : 0;
    for (Replay& replay : replays) {
      const std::string wrong = replay.show(vm);
      if (!wrong.empty() && this->wrong.empty()) this->wrong = wrong + " (frame " + std::to_string(frames) + ")";
      // The row out of a 24-row view must be empty, but where rows 1 and 25 both hold something.
      if (replay.rows() == console::text_rows || (first && last)) continue;
      const int hidden = replay.renderer().view_top() == 1 ? console::text_rows - 1 : 0;
      if (&replay == &replays[1]) {
        lower_view += hidden == 0 ? 1 : 0;
        switches += hidden != hidden_before ? 1 : 0;
        hidden_before = hidden;
      }
      if (row_holds_something(vm, hidden) && lost.empty())
        lost = "row " + std::to_string(hidden + 1) + " out of view at frame " + std::to_string(frames);
    }
  }
  std::vector<Replay> replays;
  int frames = 0, both_ends = 0, last_used = 0;
  int lower_view = 0, switches = 0, hidden_before = console::text_rows - 1;  // of the first 24-row terminal
  std::string wrong, lost;
};

TEST(TerminalRoad, EveryFrameOfTheWholeRoadIsShownAndInViewOn24Rows) {
  const std::time_t start = 1'800'000'000;  // 2027-01-15 08:00 UTC
  const std::vector<Terminal> terminals = {
      {ColourDepth::rgb24, {true, true}, 80, 25},
      {ColourDepth::rgb24, {true, true}, 80, 24},
      {ColourDepth::indexed256, {}, 80, 24},
  };
  RoadDevice device(console::TimePoint{std::chrono::seconds(start)}, terminals);
  testing_support::script_whole_road(device, start);
  const testing_support::WalkResult walked = testing_support::walk(device, "vesktut");
  EXPECT_TRUE(walked.ended);
  EXPECT_EQ(device.wrong, "");
  EXPECT_EQ(device.lost, "");
  std::printf(
      "%d frames; row 25 holds something in %d, rows 1 and 25 both in %d; rows 2-25 in view in %d, %d switches\n",
      device.frames, device.last_used, device.both_ends, device.lower_view, device.switches);
}

}  // namespace

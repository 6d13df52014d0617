/*
 * Puts two checks around the scripted device's calls. The clock, wait and take calls go through
 * idle(), which raises one shared counter; a wait that moves the clock or an event that is taken
 * sets it back to zero, and passing the limit throws Spinning out of the call. present() instead
 * hands the video memory to insane_video and keeps the first problem in fault, without stopping
 * the run.
 */
#include "storm_device.h"

namespace robustness {

namespace {
// A program that waits properly takes an event or lets time pass within a few
// calls; a million calls without either is a loop that never waits.
constexpr long spin_limit = 1'000'000;
// The pixel plane is large: check it on every this many presents (and at every fault check).
constexpr long pixel_check_every = 256;
}  // namespace

// The checks go from single values to the cells and last to the pixels, and the first failure
// returns, so several bad values still give one message.
std::string insane_video(const console::VideoMemory& vm, bool with_pixels) {
  if (vm.magic != console::video_memory_magic) return "magic overwritten";
  if (vm.mode != console::ScreenMode::text && vm.mode != console::ScreenMode::graphics)
    return "mode " + std::to_string(static_cast<int>(vm.mode));
  const auto& c = vm.cursor;
  if (c.row < 1 || c.row > console::text_rows || c.col < 1 || c.col > console::text_cols)
    return "cursor at " + std::to_string(c.row) + "," + std::to_string(c.col);
  if (c.visible > 1 || c.start_line >= console::glyph_height || c.end_line >= console::glyph_height)
    return "cursor shape " + std::to_string(c.start_line) + "-" + std::to_string(c.end_line);
  for (int i = 0; i < 16; ++i)
    if (vm.palette[i] > 63) return "palette " + std::to_string(i) + " = " + std::to_string(vm.palette[i]);
  if (vm.mouse.x >= console::screen_width || vm.mouse.y >= 200 || vm.mouse.shown > 1)
    return "mouse at " + std::to_string(vm.mouse.x) + "," + std::to_string(vm.mouse.y);
  for (int row = 1; row <= console::text_rows; ++row) {
    for (int col = 1; col <= console::text_cols; ++col) {
      const console::Cell& cell = vm.cell(row, col);
      if (cell.fg > 15 || cell.bg > 15 || cell.blink > 1)
        return "cell " + std::to_string(row) + "," + std::to_string(col) + " colours " + std::to_string(cell.fg) + "/" +
               std::to_string(cell.bg) + " blink " + std::to_string(cell.blink);
    }
  }
  if (with_pixels) {
    for (int y = 0; y < console::screen_height; ++y)
      for (int x = 0; x < console::screen_width; ++x)
        if (vm.pixels[y][x] > 15) return "pixel " + std::to_string(x) + "," + std::to_string(y);
  }
  return {};
}

// Runs before the scripted call, so a call that throws never reaches the script. The count may
// reach 1,000,000; the next call throws. Relaxed order is enough for a plain tally.
void StormDevice::idle(const char* where) {
  calls.fetch_add(1, std::memory_order_relaxed);
  if (++idle_calls_ > spin_limit) throw Spinning{where};
}

void StormDevice::check_video(const char* where, bool with_pixels) {
  // The first fault is kept, and later scans are skipped once it is set.
  if (!fault.empty()) return;
  const std::string problem = insane_video(video(), with_pixels);
  if (!problem.empty()) fault = std::string(where) + ": " + problem;
}

console::TimePoint StormDevice::now() {
  idle("now");
  return ScriptedDevice::now();
}

console::Instant StormDevice::monotonic_now() {
  idle("monotonic_now");
  return ScriptedDevice::monotonic_now();
}

bool StormDevice::wait_event(console::Instant deadline) {
  idle("wait_event");
  const bool available = ScriptedDevice::wait_event(deadline);
  // Asks the base class, because this class's own monotonic_now() would count as one more idle
  // call. Only a changed time is progress: a wait that returns at once for an unread key lets the
  // count grow.
  const console::Instant t = ScriptedDevice::monotonic_now();
  if (t != last_time_) {
    last_time_ = t;
    progress();
  }
  return available;
}

std::optional<console::InputEvent> StormDevice::take_event() {
  idle("take_event");
  auto event = ScriptedDevice::take_event();
  if (event) {
    progress();
    ++events_taken;
    if (event->kind == console::InputEvent::Kind::key || event->kind == console::InputEvent::Kind::keypad) ++keys_taken;
  }
  return event;
}

void StormDevice::present() {
  ScriptedDevice::present();
  // Presents 256, 512 and so on include the pixels.
  check_video("present", ++presents_seen_ % pixel_check_every == 0);
}

}  // namespace robustness

// A scripted device that watches the program while it runs: the screen stays
// within its ranges, and no wait spins without the clock moving or input being
// taken. A spin is reported by throwing Spinning from the device call, so the
// storm fails with a message instead of hanging.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "support/scripted_device.h"

namespace robustness {

struct Spinning {
  std::string where;
};

// The first value of the video memory that is out of its range, or "" when all are sane.
// `with_pixels` also checks the 640x350 attribute plane.
std::string insane_video(const console::VideoMemory& vm, bool with_pixels);

class StormDevice : public testing_support::ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;

  console::TimePoint now() override;
  console::Instant monotonic_now() override;
  bool wait_event(console::Instant deadline) override;
  std::optional<console::InputEvent> take_event() override;
  void present() override;

  long keys_taken = 0;    // key and keypad events the program took
  long events_taken = 0;  // every event, mouse included
  std::string fault;      // the first insane video memory seen, with where it was seen
  // Device calls so far; a watchdog reads it from another thread.
  std::atomic<std::uint64_t> calls{0};

 private:
  void progress() { idle_calls_ = 0; }
  void idle(const char* where);
  void check_video(const char* where, bool with_pixels);

  long idle_calls_ = 0;  // device calls since the clock last moved or an event was taken
  long presents_seen_ = 0;
  console::Instant last_time_{};
};

}  // namespace robustness

// The console's only window on the outside world.
//
// Implementations: the host link of the native programs (video memory shared with
// a display host process, events over a socket), and the scripted device of the
// tests (virtual clock, key script, tone record).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "console/keys.h"
#include "console/video_memory.h"

namespace console {

// The wall clock gives the times and dates the screens show; the monotonic clock times
// every wait, so a wall clock set back or forward never stretches or cuts one. A wall
// time is held in microseconds: a count of nanoseconds (the system clock's own
// time_point) overflows in the year 2262, microseconds hold every date a calendar can.
using Clock = std::chrono::system_clock;
using TimePoint = std::chrono::time_point<Clock, std::chrono::microseconds>;
using MonotonicClock = std::chrono::steady_clock;
using Instant = MonotonicClock::time_point;

// The system's wall clock, read from whole seconds and microseconds.
TimePoint wall_clock_now();

class Device {
 public:
  virtual ~Device() = default;

  virtual VideoMemory& video() = 0;
  // False when the display cannot show the 640x350 graphics mode.
  virtual bool has_graphics() const = 0;
  // A mouse (pointer and buttons) is there to be read.
  virtual bool has_mouse() const = 0;

  // Wall clock in UTC: only for the times and dates shown.
  virtual TimePoint now() = 0;
  // A clock that never steps: the time base of every deadline.
  virtual Instant monotonic_now() = 0;
  // Blocks until an input event is available or `deadline` passes; true when one is available.
  virtual bool wait_event(Instant deadline) = 0;
  virtual std::optional<InputEvent> take_event() = 0;
  // The video memory changed since the last call: the display should render it.
  virtual void present() = 0;

  // Starts a square-wave tone (frequency 0 or 32767: silence) lasting `duration`.
  virtual void play_tone(int frequency_hz, std::chrono::milliseconds duration) = 0;

  // Directory of the running program, ending in '/': the sibling program lies there.
  // Empty when it cannot be found; chain_to then fails, as for a missing program.
  virtual std::string program_directory() const = 0;
  // Replaces the running program by the one at `program_path`, handing over `handover`.
  // Returns only when it could not be started.
  virtual void chain_to(const std::string& program_path, const std::string& handover) = 0;
};

}  // namespace console

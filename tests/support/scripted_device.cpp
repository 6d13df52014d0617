#include "support/scripted_device.h"

#include <ctime>

#include "console/keys.h"

namespace testing_support {

using console::InputEvent;

console::TimePoint utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return console::TimePoint{std::chrono::seconds(timegm(&parts))};
}

console::TimePoint default_start() { return utc(1999, 3, 7, 14, 5, 9); }

ScriptedDevice::ScriptedDevice(console::TimePoint start)
    : video_(std::make_unique<console::VideoMemory>()), now_(start) {}

ScriptedDevice& ScriptedDevice::keys(std::string_view typed) {
  for (const char c : typed) script_.push_back({InputEvent{InputEvent::Kind::key, static_cast<std::uint8_t>(c)}, {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::key(const std::string& dos_key) {
  InputEvent event{InputEvent::Kind::key};
  if (console::key::is_extended(dos_key))
    event.scan = static_cast<std::uint8_t>(dos_key[1]);
  else
    event.code = static_cast<std::uint8_t>(dos_key.at(0));
  script_.push_back({event, {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::keypad(char key) {
  script_.push_back({InputEvent{InputEvent::Kind::keypad, static_cast<std::uint8_t>(key)}, {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::mouse(int x, int y, int buttons) {
  InputEvent event{InputEvent::Kind::mouse};
  event.x = static_cast<std::uint16_t>(x);
  event.y = static_cast<std::uint16_t>(y);
  event.buttons = static_cast<std::uint8_t>(buttons);
  script_.push_back({event, {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::close_window() {
  script_.push_back({InputEvent{InputEvent::Kind::quit}, {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::wait(double seconds) {
  script_.push_back({std::nullopt,
                     std::chrono::duration_cast<console::Instant::duration>(std::chrono::duration<double>(seconds)),
                     {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::set_clock_by(double seconds) {
  script_.push_back({std::nullopt,
                     {},
                     std::chrono::duration_cast<console::TimePoint::duration>(std::chrono::duration<double>(seconds))});
  return *this;
}

void ScriptedDevice::pass(console::Instant::duration time) {
  monotonic_ += time;
  now_ += std::chrono::duration_cast<console::TimePoint::duration>(time);
}

bool ScriptedDevice::wait_event(console::Instant deadline) {
  // Thrown when the program waits, not when the last event is taken, so it can still act on that
  // event.
  if (script_.empty()) throw ScriptExhausted{};
  // Steps of the wall clock come to pass as the program waits, before what follows them.
  while (!script_.front().event && script_.front().wait == console::Instant::duration::zero()) {
    // A wait of zero seconds also lands here and is dropped with a step of zero.
    now_ += script_.front().clock_step;
    script_.pop_front();
    if (script_.empty()) throw ScriptExhausted{};
  }
  Step& head = script_.front();
  // The event stays at the head until it is taken; another wait before that returns true at once.
  if (head.event) return released_ = true;
  // A wait step: time passes up to the deadline or the end of the wait.
  const auto left = deadline - monotonic_;
  if (left <= console::Instant::duration::zero()) return false;
  // With a wait of 0.2 s, then a key, and a deadline 1 s away, the clocks move 0.2 s and the key
  // is released. If no event comes next, the result is false although the deadline is still ahead.
  if (head.wait <= left) {
    pass(head.wait);
    script_.pop_front();
    return released_ = !script_.empty() && script_.front().event.has_value();
  }
  pass(left);
  // Keeps the rest for the next call: a wait of 1 s with a deadline 0.3 s away has 0.7 s left.
  head.wait -= left;
  return false;
}

std::optional<InputEvent> ScriptedDevice::take_event() {
  // Polling without a wait in between gives nothing, even with more events queued.
  if (!released_ || script_.empty() || !script_.front().event) return std::nullopt;
  released_ = false;
  const InputEvent event = *script_.front().event;
  script_.pop_front();
  return event;
}

void ScriptedDevice::play_tone(int frequency_hz, std::chrono::milliseconds duration) {
  tones.push_back({now_, frequency_hz, duration});
}

void ScriptedDevice::chain_to(const std::string& program_path, const std::string& handover) {
  const auto slash = program_path.find_last_of('/');
  const std::string name = slash == std::string::npos ? program_path : program_path.substr(slash + 1);
  // Returning at all is how the caller learns of a failed start; a successful one leaves by the
  // exception.
  if (missing_programs.count(name)) return;
  throw ChainRequest{program_path, handover};
}

}  // namespace testing_support

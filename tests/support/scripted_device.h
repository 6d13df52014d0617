// The device of the tests: in-process video memory, a virtual clock that moves
// on only while the program waits, a script of input, and a record of tones.
// The virtual clock gives both the wall clock and the monotonic one; a script
// step can set the wall clock back or forward, as a person or NTP may.
//
// The program gets one scripted event per wait, so keys typed ahead arrive in
// order between the program's waits, and a function key fires where it stands.
//
// Typed characters are given as the keys produce them without Caps Lock: "m" is
// the plain M key, "M" is Shift+M. With the tutorial's Caps Lock on the program
// sees them swapped, so the plain key gives "M" and Shift+M gives "m".
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"

namespace testing_support {

// The script ran out while the program waited: the test looks at the screen now.
struct ScriptExhausted {};

// chain_to of the scripted device: the walk harness starts the other program.
struct ChainRequest {
  std::string program_path;
  std::string handover;
};

struct Tone {
  console::TimePoint at;
  int frequency;
  std::chrono::milliseconds duration;
};

// 1999-03-07 14:05:09 UTC, unless a test says otherwise.
console::TimePoint default_start();
// A UTC time from its parts.
console::TimePoint utc(int year, int month, int day, int hour, int minute, int second = 0);

class ScriptedDevice : public console::Device {
 public:
  explicit ScriptedDevice(console::TimePoint start = default_start());

  // ---- the script, in order ----
  ScriptedDevice& keys(std::string_view typed);     // one key event per character
  ScriptedDevice& key(const std::string& dos_key);  // a character, or 0 + scan code
  ScriptedDevice& keypad(char key);                 // numeric keypad '0'-'9' or '.'
  ScriptedDevice& mouse(int x, int y, int buttons);
  ScriptedDevice& close_window();
  ScriptedDevice& wait(double seconds);  // time passes with no input
  // The wall clock steps by `seconds` (negative: back); the monotonic clock does not.
  ScriptedDevice& set_clock_by(double seconds);
  bool script_done() const { return script_.empty(); }

  // ---- what the machine is like ----
  bool graphics = true;
  bool mouse_available = true;
  std::string directory = "/opt/vesk/";
  std::set<std::string> missing_programs;  // file names whose chain_to fails

  // ---- what happened ----
  std::vector<Tone> tones;
  int presents = 0;

  // ---- Device ----
  console::VideoMemory& video() override { return *video_; }
  bool has_graphics() const override { return graphics; }
  bool has_mouse() const override { return mouse_available; }
  console::TimePoint now() override { return now_; }
  console::Instant monotonic_now() override { return monotonic_; }
  bool wait_event(console::Instant deadline) override;
  std::optional<console::InputEvent> take_event() override;
  void present() override { ++presents; }
  void play_tone(int frequency_hz, std::chrono::milliseconds duration) override;
  std::string program_directory() const override { return directory; }
  void chain_to(const std::string& program_path, const std::string& handover) override;

 private:
  struct Step {
    std::optional<console::InputEvent> event;  // else a wait, or a step of the wall clock
    console::Instant::duration wait{};
    console::TimePoint::duration clock_step{};
  };
  void pass(console::Instant::duration time);
  std::unique_ptr<console::VideoMemory> video_;
  console::TimePoint now_;
  console::Instant monotonic_{std::chrono::hours(1000)};  // any start: only differences count
  std::deque<Step> script_;
  bool released_ = false;  // one event is handed out per wait, as a person types
};

}  // namespace testing_support

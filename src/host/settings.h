// The user's settings for the window, the terminal and the speaker, read from VESK_ environment
// variables. Nothing is stored between runs; an unusable value is ignored and
// reported, so a typo never stops the tutorial from starting.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How the 640x350 picture is shaped in the window: the 4:3 of the monitors it was made
// for, or square pixels (640:350).
enum class Aspect { four_by_three, square };

struct Settings {
  bool mute = false;        // VESK_MUTE: the speaker stays silent
  bool no_blink = false;    // VESK_NO_BLINK: blinking text and cursor stay shown
  int scale = 0;            // VESK_SCALE: the window in multiples of 640x480 (640x350 square); 0 = the host chooses
  bool fullscreen = false;  // VESK_FULLSCREEN: the window starts in full screen
  Aspect aspect = Aspect::four_by_three;  // VESK_ASPECT: 4:3 or square
  std::string_view colours{};             // VESK_COLOURS: the terminal's colours, 24bit, 256 or 16; "": from TERM

  bool operator==(const Settings&) const = default;
};

inline constexpr int max_scale = 8;

struct SettingsRead {
  Settings settings;
  std::vector<std::string> problems;  // one line per ignored value, for standard error
};

// A variable's value, or nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

SettingsRead read_settings(const Environment& env);
// From the process environment.
SettingsRead read_settings();

}  // namespace host

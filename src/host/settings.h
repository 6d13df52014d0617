// The user's settings for the window and the speaker, read from VESK_ environment
// variables. Nothing is stored between runs; an unusable value is ignored and
// reported, so a typo never stops the tutorial from starting.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

struct Settings {
  bool mute = false;        // VESK_MUTE: the speaker stays silent
  bool no_blink = false;    // VESK_NO_BLINK: blinking text and cursor stay shown
  int scale = 0;            // VESK_SCALE: window size in multiples of 640x480; 0 = the host chooses
  bool fullscreen = false;  // VESK_FULLSCREEN: the window starts in full screen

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

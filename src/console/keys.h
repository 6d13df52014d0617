// Keys as the programs see them: a string of one character, or character 0
// followed by a scan code for the extended keys (arrows, Shift+Tab, F1-F12).
// Hosts send input events; the console turns them into these strings.
#pragma once

#include <cstdint>
#include <string>

namespace console {

// One input event from a display host, fixed-size so it can cross a socket as is.
struct InputEvent {
  enum class Kind : std::uint8_t {
    key,     // code: a character (ASCII), or 0 with `scan` for an extended key
    keypad,  // code: '0'-'9' or '.' of the numeric keypad (Num Lock decides what it gives)
    mouse,   // x, y in pointer units, buttons
    quit,    // window closed or Ctrl+C: acts as F10
  };
  Kind kind = Kind::key;
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  std::uint8_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

inline InputEvent key_event(std::uint8_t code) { return InputEvent{InputEvent::Kind::key, code, 0, 0, 0, 0}; }
inline InputEvent extended_event(std::uint8_t scan_code) {
  return InputEvent{InputEvent::Kind::key, 0, scan_code, 0, 0, 0};
}
inline InputEvent keypad_event(char code) {
  return InputEvent{InputEvent::Kind::keypad, static_cast<std::uint8_t>(code), 0, 0, 0, 0};
}

namespace scan {
inline constexpr std::uint8_t shift_tab = 15;
inline constexpr std::uint8_t f1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t page_up = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t keypad_centre = 76;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t page_down = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t f11 = 133;
inline constexpr std::uint8_t f12 = 134;
}  // namespace scan

namespace key {
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string space = " ";

inline std::string extended(std::uint8_t scan_code) { return std::string(1, '\0') + static_cast<char>(scan_code); }
// Function key 1-12.
inline std::string function(int n) {
  return extended(static_cast<std::uint8_t>(n <= 10 ? scan::f1 + n - 1 : scan::f11 + n - 11));
}
inline bool is_extended(const std::string& k) { return k.size() == 2 && k[0] == '\0'; }
}  // namespace key

}  // namespace console

// Terminal input: the bytes a terminal sends for keys and mouse reports, turned
// into the console's input events. A pure function over a byte buffer, so the
// host keeps what a read ended in the middle of and passes it in again later.
//
// Many terminals keep some function keys for themselves, so Esc followed by a
// digit gives F1-F9 (1-9) and F10 (0), Esc followed by '-' F11 and '=' F12. The
// host holds a lone Esc for escape_digit_window_ms so that the digit can come:
// an Esc sent on at once would reach the program too, and be read there after
// the function key's trap (in the main menu it leaves the program).
//
// A terminal with the progressive keyboard protocol (CSI u) reports every key
// as a sequence of its own, the Esc key (so it needs no wait) and the numeric
// keypad included, and
// xterm's modifyOtherKeys reports modified keys as CSI 27 ; mod ; key ~. Keys so
// reported are made from the key and Shift alone, whatever the terminal's own
// Caps Lock and Num Lock say: the console applies the tutorial's. The answers to
// the host's queries (terminal name and version, keyboard protocol,
// modifyOtherKeys, the palette, the cursor style, device attributes) come back among the keys and
// are picked out here too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace host::terminal {

// An answer of the terminal to one of the host's queries.
struct TerminalReply {
  enum class Kind {
    terminal_version,   // DCS > | text ST: the terminal's name and version; text: as it says them
    keyboard_protocol,  // CSI ? flags u: the progressive keyboard protocol is there; value: its flags
    modify_other_keys,  // CSI > 4 ; level m: xterm's modifyOtherKeys is there; value: its level
    device_attributes,  // CSI ? ... c: the answer to the last query, so every other answer came before it
    palette_colour,     // OSC 4 ; index ; colour ST: one of the 16 colours; value: its index, text: the colour
    cursor_style,       // DCS 1 $ r Ps SP q ST: the cursor's style (DECSCUSR) as it is; value: Ps
  };
  Kind kind;
  int value = 0;
  std::string text;
};

struct ParsedInput {
  std::vector<console::InputEvent> events;
  std::vector<TerminalReply> replies;
  bool suspend = false;  // Ctrl-Z was pressed
  std::size_t used = 0;  // bytes consumed; the rest begins an incomplete sequence
};

// `settled`: no more bytes came for a while, so a lone Esc is the Esc key and
// an unfinished sequence is taken as it stands.
ParsedInput parse_input(std::string_view bytes, bool settled);

// The longest control sequence taken whole (a terminal's answer to the device attributes query lists all its
// features); a longer one is dropped.
inline constexpr std::size_t longest_sequence = 128;

// How long an unfinished sequence waits for the rest of it.
inline constexpr int escape_timeout_ms = 30;
// How long a lone Esc waits for a digit, '-' or '=' before it is the Esc key.
inline constexpr int escape_digit_window_ms = 400;

}  // namespace host::terminal

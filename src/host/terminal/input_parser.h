// Terminal input: the bytes a terminal sends for keys and mouse reports, turned
// into the console's input events. A pure function over a byte buffer, so the
// host keeps what a read ended in the middle of and passes it in again later.
//
// Many terminals keep some function keys for themselves, so Esc followed by a
// digit gives F1-F9 (1-9) and F10 (0), Esc followed by '-' F11 and '=' F12. The
// host holds a lone Esc for escape_digit_window_ms so that the digit can come:
// an Esc sent on at once would reach the program too, and be read there after
// the function key's trap (in the main menu it leaves the program).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace host::terminal {

struct ParsedInput {
  std::vector<console::InputEvent> events;
  std::size_t used = 0;  // bytes consumed; the rest begins an incomplete sequence
};

// `settled`: no more bytes came for a while, so a lone Esc is the Esc key and
// an unfinished sequence is taken as it stands.
ParsedInput parse_input(std::string_view bytes, bool settled);

// How long an unfinished sequence waits for the rest of it.
inline constexpr int escape_timeout_ms = 30;
// How long a lone Esc waits for a digit, '-' or '=' before it is the Esc key.
inline constexpr int escape_digit_window_ms = 400;

}  // namespace host::terminal

// Terminal input: the bytes a terminal sends for keys and mouse reports, turned
// into the console's input events. A pure function over a byte buffer, so the
// host keeps what a read ended in the middle of and passes it in again later.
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

// How long an Esc waits for the rest of a sequence.
inline constexpr int escape_timeout_ms = 30;

}  // namespace host::terminal

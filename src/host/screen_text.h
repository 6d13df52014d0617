// The text screen as plain lines, for what stays in the terminal after the
// program ends: a DOS program's last screen stayed readable once it had gone.
#pragma once

#include <array>
#include <string>

#include "console/video_memory.h"

namespace host {

// The 25 rows as lines ending in "\n", each trimmed of trailing blanks, with the trailing
// empty rows dropped; each character as `glyphs` has it (in UTF-8 where not given).
// Characters drawn in their own background colour count as blanks. Empty for a blank screen
// and in mode 9.
std::string screen_text(const console::VideoMemory& vm, const std::array<std::string, 256>* glyphs = nullptr);

}  // namespace host

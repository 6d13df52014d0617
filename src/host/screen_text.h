// The text screen as plain lines, for what stays in the terminal after the
// program ends: a DOS program's last screen stayed readable once it had gone.
#pragma once

#include <string>

#include "console/video_memory.h"

namespace host {

// The 25 rows as UTF-8 lines ending in "\n", each trimmed of trailing blanks, with the
// trailing empty rows dropped. Characters drawn in their own background colour count as
// blanks. Empty for a blank screen and in mode 9.
std::string screen_text(const console::VideoMemory& vm);

}  // namespace host

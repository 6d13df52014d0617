// The last screen of the tutorial; it ends the program.
#pragma once

#include "console/console.h"

namespace shared {

enum class ClosingCredits { three, two };  // F7 shows three credit lines, the end of section 4 two

[[noreturn]] void closing_screen(console::Console& con, ClosingCredits credits = ClosingCredits::three);

}  // namespace shared

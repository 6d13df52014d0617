// Start-up steps and ways out that both programs share.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace shared {

// The palette every screen is designed with: 4 -> 44, 5 -> 45, 6 -> 38, 8 -> 31.
void set_start_palette(console::Console& con);
// Program directory (next to the running program) and the path of `other_program`.
void set_program_paths(console::Console& con, const std::string& other_program);
// F10: "Leaving Program..." and the end of the program.
[[noreturn]] void quick_exit(console::Console& con);
// The error trap: the EGA message for error 5, "Unexpected Error" otherwise; ends the program.
[[noreturn]] void error_screen(console::Console& con);
// True when any argument contains "/?".
bool asks_for_version(const std::vector<std::string>& args);

}  // namespace shared

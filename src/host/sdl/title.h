// The window's title: the tutorial, the program that runs now and the tutorial's
// own Caps Lock and Num Lock, since what the letter and keypad keys give depends
// on them ("VESK Tutorial - VESKTUT - CAPS NUM").
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace host::sdl {

// The file name of the program process `program` runs, in capitals; "" when it cannot be read.
// After chain_to the process is the same but the file is the other program's.
std::string program_name(pid_t program);

std::string window_title(std::string_view program, std::uint8_t keyboard_flags);

}  // namespace host::sdl

// VESKTUT: title, menus, section 1 and the ways out.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace tutorial {

inline constexpr const char* program_name = "vesktut";
inline constexpr const char* supplement_program = "vesksup";

// The program's top level; returns its exit status.
int run_vesktut(console::Console& con, const std::vector<std::string>& args);

}  // namespace tutorial

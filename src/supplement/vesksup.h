// VESKSUP: sections 2, 3 and 4 of the tutorial.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace supplement {

inline constexpr const char* program_name = "vesksup";
inline constexpr const char* tutorial_program = "vesktut";

// The program's top level; returns its exit status.
int run_vesksup(console::Console& con, const std::vector<std::string>& args);

// Runs section 2, 3 or 4; used by the dispatch and by the "C" at the end of a section.
void run_section(console::Console& con, int section);

}  // namespace supplement

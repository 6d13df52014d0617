// Starting a program under a display host.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace host {

using ProgramEntry = int (*)(console::Console& con, const std::vector<std::string>& args);

// Joins the display host this process inherited from the program it replaced, or
// starts one (window or terminal) and runs the program under it. Returns the exit status.
int run_program(int argc, char** argv, ProgramEntry entry);

}  // namespace host

// The top level of a module: the program on the page's device, then the page
// is told how it ended (a chain_to, or the end of the program with its status).
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace web {

using ProgramEntry = int (*)(console::Console& con, const std::vector<std::string>& args);

int run_program(ProgramEntry entry);

}  // namespace web

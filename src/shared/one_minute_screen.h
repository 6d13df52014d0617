// The one-minute screen of the simulated terminal, before anybody has signed on.
#pragma once

#include "console/console.h"

namespace shared {

void draw_one_minute_screen(console::Console& con);

}  // namespace shared

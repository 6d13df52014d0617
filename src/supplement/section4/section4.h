// Section 4: manual mode, review, archive and phone.
#pragma once

#include "console/console.h"

namespace supplement {

void run_section4(console::Console& con);

}  // namespace supplement

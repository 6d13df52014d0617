// Section 3: SPECI reports and editing.
#pragma once

#include "console/console.h"

namespace supplement {

void section3_main(console::Console& con);

}  // namespace supplement

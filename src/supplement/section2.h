// Section 2: the OID introduction, the keypads, the one-minute screen tour and the sign-on.
#pragma once

#include "console/console.h"

namespace supplement {

void run_section2(console::Console& con);

}  // namespace supplement

// The running clock line of the simulated terminal and the report time group.
#pragma once

#include <string>

#include "console/console.h"

namespace shared {

// Local time, date and Z time on `row`, in the colours the caller set.
void show_clock_line(console::Console& con, int row);
// Sets the shared report time group ("DDHH56Z") from the clock.
void make_report_time_group(console::Console& con);
std::string report_time_group_at(console::TimePoint utc);

}  // namespace shared

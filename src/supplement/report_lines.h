// The latest report of the one-minute screen (rows 13 and 14), as section 2
// writes it back wherever a lesson covered it.
#pragma once

#include <string_view>

#include "console/console.h"

namespace supplement {

inline constexpr std::string_view report_line_start = "METAR KQZV ";
inline constexpr std::string_view report_second_line = "T02110044 RVRNO";

// At (13,2) in the current colours: the first report line, with AUTO (70 columns).
void write_report_with_auto(console::Console& con);
// At (14,2): "T02110044 RVRNO" and blanks to the width of the first line.
void write_padded_second_line(console::Console& con);

}  // namespace supplement

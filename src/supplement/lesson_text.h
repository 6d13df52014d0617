// Writing helper of the section-2 lessons beside those of shared/screen_text.h:
// lines at a tab stop.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"

namespace supplement::lesson {

// At the cursor: each line after tab_to(col); an empty line is a bare line end.
void tabbed_lines(console::Console& con, int col, std::initializer_list<std::string_view> lines);

}  // namespace supplement::lesson

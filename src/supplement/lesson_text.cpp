/*
 * Prints lesson text line by line, moving to the given column before each non-empty line.
 */
#include "supplement/lesson_text.h"

#include "shared/screen_text.h"

namespace supplement::lesson {

void tabbed_lines(console::Console& con, int col, std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) {
    if (!line.empty()) con.tab_to(col);
    con.print_line(line);
  }
}

}  // namespace supplement::lesson

#include "supplement/lesson_text.h"

#include "shared/screen_text.h"

namespace supplement::lesson {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

void blanks_at(console::Console& con, int row, int col, int n) { shared::line_at(con, row, col, blanks(n)); }

void tabbed_lines(console::Console& con, int col, std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) {
    if (!line.empty()) con.tab_to(col);
    con.print_line(line);
  }
}

}  // namespace supplement::lesson

// Section 4's own one-minute screen, its clearing steps and the writing helpers
// that its lessons share.
//
// The section's screen is the terminal's one-minute screen after section 3: the
// ceilometer in manual mode ("*" and "CLR"), the last transmitted report, newer
// temperature and wind, and the signed-on menu. Lesson texts go below the fields,
// left of the menu grid, from `first_lesson_row` down to row 23.
#pragma once

#include <initializer_list>
#include <string_view>

#include "console/console.h"
#include "shared/screen_text.h"

namespace supplement::section4 {

struct SectionState {
  // First row that clear_lesson_rows erases: 17 while the sensor status page is up,
  // 15 from the return to the one-minute screen after it.
  int first_lesson_row = 16;
};

void draw_section4_screen(console::Console& con);
// Blanks rows 4-17 inside the frame, in the current colours.
void clear_upper_panel(console::Console& con);
// Blanks columns 2-58 from `first_lesson_row` to row 23 in white on black.
void clear_lesson_rows(console::Console& con, const SectionState& state);

// A piece of text in its own foreground; the background stays as it is.
struct Piece {
  int colour;
  std::string_view text;
};
// The blinking "..." that ends a key prompt in `colour`.
constexpr Piece dots(int colour) { return {colour + 16, "..."}; }

// Writes the pieces one after another from (row, col) and ends the line.
void say(console::Console& con, int row, int col, std::initializer_list<Piece> pieces);
// Writes `lines` in `colour`, one a row from (first_row, col).
void say_lines(console::Console& con, int first_row, int col, int colour,
               std::initializer_list<std::string_view> lines);
using shared::blanks_at;

// The ENTER prompt on the frame's bottom border, with the clock running.
void enter_on_border(console::Console& con);

}  // namespace supplement::section4

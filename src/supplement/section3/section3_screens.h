// Screen pieces that every lesson of section 3 shares: the clock line that
// remembers the GMT time it shows, the one-minute screen with the last report,
// the signed-on menu, the report rows, the Y/N prompt, the SPECI GENERATION
// panel and the small writing helpers of the lesson files.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "shared/screen_text.h"
#include "supplement/oid_menu.h"
#include "supplement/section3/report_composition.h"

namespace supplement::section3 {

// Colours the lessons name.
namespace colour {
inline constexpr int black = 0, blue = 1, green = 2, cyan = 3, red = 4, brown = 6, dark_grey = 8;
inline constexpr int light_green = 10, light_cyan = 11, light_red = 12, light_magenta = 13, yellow = 14, white = 15;
inline constexpr int blinking = 16;
}  // namespace colour

using shared::Piece;

// The clock line of the one-minute screen on `row`, exactly as shared::show_clock_line
// draws it; `gmt_hhmm` receives the four GMT digits it has just shown.
void clock_line_with_gmt(console::Console& con, int row, std::string& gmt_hhmm);

// The frame with the last report over its default one and the signed-on labels.
void redraw_one_minute_screen(console::Console& con, const ReportState& state);
// 14 columns of row 17 erased from column 64, then the signed-on menu.
void show_signed_on_menu(console::Console& con);
// Rows 13 and 14 from column 2, in the caller's colours.
void show_report_rows(console::Console& con, const ReportRows& rows);

enum class Confirmation { transmit, cancel };
// The terminal's Y/N question; returns once Y (or y) was the last key before Enter.
void confirmation_prompt(console::Console& con, Confirmation variant);

// The SPECI GENERATION panel with `text` in its two-line remark field.
void show_speci_generation(console::Console& con, std::string_view text);

// The cursor as a block on (row, col).
void show_block_cursor(console::Console& con, int row, int col);

// ---- writing helpers ----
using shared::blanks;
using shared::blanks_at;
// `text` at (row, col) in fg on black.
void text_at(console::Console& con, int row, int col, std::string_view text, int fg);
// One line per row from (row, col) in fg on black; an empty line writes nothing.
void lines_at(console::Console& con, int row, int col, int fg, std::initializer_list<std::string_view> lines);
// A key request: the pieces from (row, col), then "..." blinking in `dots_fg` (blink added here).
void request_at(console::Console& con, int row, int col, std::initializer_list<Piece> pieces, int dots_fg,
                std::string_view dots = "...");

}  // namespace supplement::section3

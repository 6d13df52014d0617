// The picture of the screen: video memory to a 640x350 image of 0xRRGGBB words.
//
// Text mode draws every cell's glyph from the 8x14 font in its palette colours
// (backgrounds 8-15 bright, blinking foregrounds hidden in the off phase), then
// the cursor and the mouse pointer; mode 9 maps the pixel attributes through the
// palette. The blink phase is the caller's: both display hosts and the picture
// writer share this one renderer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/video_memory.h"

namespace host {

inline constexpr int raster_width = console::screen_width;
inline constexpr int raster_height = console::screen_height;
inline constexpr int raster_pixels = raster_width * raster_height;

// Draws `vm` into `out` (raster_pixels words, row by row). `blink_on`: blinking
// characters and the cursor are shown in this phase.
void render(const console::VideoMemory& vm, bool blink_on, std::span<std::uint32_t, raster_pixels> out);

// A text cell, 0-based.
struct CellAt {
  int row = 0, col = 0;
};
// What the picture of a text screen is drawn from, copied out of the video memory: a frame drawn from
// it can later be brought up to another by redrawing only the cells that look different.
struct TextScreen {
  std::array<std::uint8_t, 16> palette{};
  console::Cursor cursor;
  console::MousePointer mouse;
  console::Cell cells[console::text_rows][console::text_cols];
  bool blink_on = false;
};
// Copies the text screen `vm` shows in this blink phase into `out`; false (and nothing copied) in mode 9.
bool copy_text_screen(const console::VideoMemory& vm, bool blink_on, TextScreen& out);
void render(const TextScreen& screen, std::span<std::uint32_t, raster_pixels> out);
// Redraws in `out`, which shows `before`, the cells that look different in `now` (their contents, the
// blink phase, the cursor or the pointer; all of them with another palette), and says which.
std::vector<CellAt> render_changes(const TextScreen& before, const TextScreen& now,
                                   std::span<std::uint32_t, raster_pixels> out);

// A blinking character is on the text screen.
bool has_blinking_text(const console::VideoMemory& vm);
// Something on the screen changes with the blink phase (a blinking character or the cursor).
bool blink_matters(const console::VideoMemory& vm);

// The cursor's scan lines in the 14-line cell, first to last (none when first > last).
// Values of 0-7 for both ends are in 8-line units, as the EGA's cursor emulation takes
// them, and are scaled to the cell: 0-7 is the full block. Larger values are lines of
// the cell as they are.
struct CursorLines {
  int first = 0, last = -1;
};
CursorLines cursor_lines(const console::Cursor& cursor);

// Blink period halves: about 1.9 Hz like the EGA.
inline constexpr int blink_half_period_ms = 267;

}  // namespace host

/*
 * Draws the console screen as RGB words, either whole or by touching only the cells that changed.
 * A text screen is first copied into a TextScreen; render and render_changes then both go through
 * draw_text_cell, so a cell redrawn alone comes out as in a full picture. Graphics mode is drawn
 * straight from the video memory and in full. render_changes relies on the output still holding
 * the picture of the earlier screen.
 */
#include "host/raster.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/font.h"

namespace host {

namespace {

using console::glyph_height;
using console::glyph_width;

using Palette = std::array<std::uint32_t, 16>;

// A template because the palette is read from a TextScreen as well as from the video memory
// itself.
template <typename Screen>
Palette palette_rgb(const Screen& screen) {
  Palette rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = console::ega_rgb(screen.palette[i] & 63);
  return rgb;
}

// The graphics pointer: '#' outline, '.' fill, 11 rows from the hot spot at the top left.
constexpr std::array<const char*, 11> arrow = {
    "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#..####", "#.#", "##", "#",
};

void draw_cell(std::span<std::uint32_t, raster_pixels> out, int row, int col, std::uint8_t code, std::uint32_t fg,
               std::uint32_t bg) {
  // Row 2, column 3 starts at word 2 * 14 * 640 + 3 * 8 = 17944.
  std::uint32_t* line = out.data() + (row * glyph_height) * raster_width + col * glyph_width;
  for (int y = 0; y < glyph_height; ++y, line += raster_width) {
    const unsigned bits = console::font_8x14[code][y];
    // The highest bit of a font byte is the leftmost pixel.
    for (int x = 0; x < glyph_width; ++x) line[x] = (bits & (0x80U >> x)) ? fg : bg;
  }
}

struct TextPointer {
  bool shown = false;
  int row = 0, col = 0;  // 0-based
  bool operator==(const TextPointer&) const = default;
};

// Positions come in units of 8 per cell in both directions, so x 100, y 50 is column 12, row 6.
// Positions past the last row or column stay on it.
TextPointer text_pointer(const console::MousePointer& mouse) {
  return {mouse.shown != 0, std::min<int>(mouse.y / 8, console::text_rows - 1),
          std::min<int>(mouse.x / 8, console::text_cols - 1)};
}

// The cursor's row and column count from 1, and a cursor outside the grid is not drawn.
bool cursor_shown(const TextScreen& screen) {
  const console::Cursor& cursor = screen.cursor;
  return cursor.visible && screen.blink_on && cursor.row >= 1 && cursor.row <= console::text_rows && cursor.col >= 1 &&
         cursor.col <= console::text_cols;
}

// Leaves the blink phase out, unlike cursor_shown: render_changes must also find the cursor's cell
// when the phase has just hidden it.
bool cursor_at(const console::Cursor& cursor, int row, int col) {
  return cursor.visible && row == cursor.row - 1 && col == cursor.col - 1;
}

// One text cell (0-based row and column) with the pointer and the cursor over it.
void draw_text_cell(const TextScreen& screen, int row, int col, const Palette& rgb, const TextPointer& pointer,
                    std::span<std::uint32_t, raster_pixels> out) {
  const console::Cell& cell = screen.cells[row][col];
  std::uint32_t fg = rgb[cell.fg & 15];
  std::uint32_t bg = rgb[cell.bg & 15];
  // Hiding comes before the pointer's swap. A hidden character under the pointer thus stays a
  // plain cell of its background colour; the other order would fill it with the foreground colour.
  if (cell.blink && !screen.blink_on) fg = bg;
  if (pointer.shown && row == pointer.row && col == pointer.col) std::swap(fg, bg);
  draw_cell(out, row, col, cell.code, fg, bg);
  const console::Cursor& cursor = screen.cursor;
  if (row != cursor.row - 1 || col != cursor.col - 1 || !cursor_shown(screen)) return;
  // Looked up again, since fg may by now hold the background colour.
  const std::uint32_t colour = rgb[cell.fg & 15];
  const CursorLines lines = cursor_lines(cursor);
  for (int y = lines.first; y <= lines.last; ++y) {
    std::uint32_t* line = out.data() + (row * glyph_height + y) * raster_width + col * glyph_width;
    std::fill(line, line + glyph_width, colour);
  }
}

void render_graphics(const console::VideoMemory& vm, const Palette& rgb, std::span<std::uint32_t, raster_pixels> out) {
  const std::uint8_t* pixel = &vm.pixels[0][0];
  for (int i = 0; i < raster_pixels; ++i) out[i] = rgb[pixel[i] & 15];
  if (!vm.mouse.shown) return;
  const int hot_x = vm.mouse.x;
  // The pointer moves in 8 units per text row here too, so y is scaled to the 14-line rows: 192
  // becomes 336. A column is 8 pixels wide, so x needs no scaling.
  const int hot_y = vm.mouse.y * glyph_height / 8;
  for (int dy = 0; dy < static_cast<int>(arrow.size()); ++dy) {
    for (int dx = 0; arrow[dy][dx] != '\0'; ++dx) {
      const int x = hot_x + dx;
      const int y = hot_y + dy;
      if (x >= raster_width || y >= raster_height) continue;
      // Fixed black and white, so a palette change does not recolour the pointer.
      out[y * raster_width + x] = arrow[dy][dx] == '#' ? 0x000000U : 0xFFFFFFU;
    }
  }
}

}  // namespace

bool copy_text_screen(const console::VideoMemory& vm, bool blink_on, TextScreen& out) {
  if (vm.mode != console::ScreenMode::text) return false;
  std::copy_n(vm.palette, out.palette.size(), out.palette.begin());
  out.cursor = vm.cursor;
  out.mouse = vm.mouse;
  std::memcpy(out.cells, vm.cells, sizeof out.cells);
  out.blink_on = blink_on;
  return true;
}

void render(const TextScreen& screen, std::span<std::uint32_t, raster_pixels> out) {
  const Palette rgb = palette_rgb(screen);
  const TextPointer pointer = text_pointer(screen.mouse);
  for (int row = 0; row < console::text_rows; ++row) {
    for (int col = 0; col < console::text_cols; ++col) draw_text_cell(screen, row, col, rgb, pointer, out);
  }
}

void render(const console::VideoMemory& vm, bool blink_on, std::span<std::uint32_t, raster_pixels> out) {
  if (TextScreen screen; copy_text_screen(vm, blink_on, screen)) {
    render(screen, out);
  } else {
    render_graphics(vm, palette_rgb(vm), out);
  }
}

std::vector<CellAt> render_changes(const TextScreen& before, const TextScreen& now,
                                   std::span<std::uint32_t, raster_pixels> out) {
  const Palette rgb = palette_rgb(now);
  const TextPointer pointer = text_pointer(now.mouse), pointer_before = text_pointer(before.mouse);
  // One changed palette entry is enough to redraw everything; which cells use it is not looked up.
  const bool every_cell = before.palette != now.palette;
  const bool phase_turned = before.blink_on != now.blink_on;
  const console::Cursor &cursor = now.cursor, &cursor_before = before.cursor;
  const bool cursor_changed = cursor != cursor_before;
  auto pointer_on = [](const TextPointer& p, int row, int col) { return p.shown && p.row == row && p.col == col; };
  // Rows that only a change of their cells can touch, and whose cells are the same, are passed over whole.
  auto only_cells = [&](int row) {
    // Rows holding the cursor or the pointer, before or now, go on to the test of each cell,
    // because their look can change while their contents stay the same.
    return !every_cell && !phase_turned && row != cursor.row - 1 && row != cursor_before.row - 1 &&
           row != pointer.row && row != pointer_before.row;
  };
  std::vector<CellAt> redrawn;
  for (int row = 0; row < console::text_rows; ++row) {
    if (only_cells(row) && std::memcmp(now.cells[row], before.cells[row], sizeof now.cells[row]) == 0) continue;
    for (int col = 0; col < console::text_cols; ++col) {
      const console::Cell& cell = now.cells[row][col];
      const bool cursor_here = cursor_at(cursor, row, col) || cursor_at(cursor_before, row, col);
      // The old and the new place of the cursor and of the pointer both count, so the mark is
      // removed from one and drawn on the other. The whole cursor is compared, so a new shape on
      // the same cell is redrawn too. A blinking character in its background's colour looks the
      // same in both phases and is left alone when the phase turns.
      const bool differs =
          every_cell || cell != before.cells[row][col] ||
          (phase_turned && ((cell.blink && cell.fg != cell.bg) || cursor_here)) || (cursor_changed && cursor_here) ||
          (pointer != pointer_before && (pointer_on(pointer, row, col) || pointer_on(pointer_before, row, col)));
      if (!differs) continue;
      draw_text_cell(now, row, col, rgb, pointer, out);
      redrawn.push_back({row, col});
    }
  }
  return redrawn;
}

CursorLines cursor_lines(const console::Cursor& cursor) {
  constexpr int emulated_lines = 8;
  if (cursor.start_line < emulated_lines && cursor.end_line < emulated_lines) {
    return {cursor.start_line * glyph_height / emulated_lines,
            (cursor.end_line + 1) * glyph_height / emulated_lines - 1};
  }
  return {std::min<int>(cursor.start_line, glyph_height - 1), std::min<int>(cursor.end_line, glyph_height - 1)};
}

bool has_blinking_text(const console::VideoMemory& vm) {
  if (vm.mode == console::ScreenMode::graphics) return false;
  for (const auto& row : vm.cells) {
    for (const console::Cell& cell : row) {
      if (cell.blink && cell.fg != cell.bg) return true;
    }
  }
  return false;
}

bool blink_matters(const console::VideoMemory& vm) {
  // The mode is tested again for the cursor, which render_graphics does not draw.
  return has_blinking_text(vm) || (vm.mode == console::ScreenMode::text && vm.cursor.visible);
}

}  // namespace host

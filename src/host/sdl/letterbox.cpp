#include "host/sdl/letterbox.h"

#include <algorithm>

#include "console/video_memory.h"

namespace host::sdl {

Size base_size(Aspect aspect) {
  return aspect == Aspect::square ? Size{console::screen_width, console::screen_height} : Size{640, 480};
}

Size smallest_window(Aspect aspect) { return aspect == Aspect::square ? base_size(aspect) : Size{480, 360}; }

Box letterbox(int window_w, int window_h, Aspect aspect) {
  const Size base = base_size(aspect);
  Box box;
  // Cross-multiplied to compare the aspects without rounding; in a wider window the height sets
  // the size.
  if (static_cast<long>(window_w) * base.h > static_cast<long>(window_h) * base.w) {
    box.h = window_h;
    box.w = static_cast<int>(static_cast<long>(window_h) * base.w / base.h);
  } else {
    box.w = window_w;
    box.h = static_cast<int>(static_cast<long>(window_w) * base.h / base.w);
  }
  // At 4:3 a 1400-wide box shrinks to 1280, above 85 percent; a 1000-wide one stays, as 640 would
  // lose too much.
  if (const int whole = box.w / base.w; whole >= 1 && whole * base.w * 100 >= box.w * 85) {
    box.w = whole * base.w;
    box.h = whole * base.h;
  }
  box.x = (window_w - box.w) / 2;
  box.y = (window_h - box.h) / 2;
  return box;
}

PointerPosition pointer_at(const Box& box, int window_x, int window_y) {
  // An empty box would mean dividing by zero, so it gives 0, 0.
  if (box.w <= 0 || box.h <= 0) return {};
  const int px = (window_x - box.x) * console::screen_width / box.w;
  const int py = (window_y - box.y) * console::screen_height / box.h;
  // Every pixel of a cell gives the cell's units: its column and row, 8 units each.
  const int col = std::clamp(px, 0, console::screen_width - 1) / console::glyph_width;
  const int row = std::clamp(py, 0, console::screen_height - 1) / console::glyph_height;
  return {col * pointer_units_per_cell, row * pointer_units_per_cell};
}

}  // namespace host::sdl

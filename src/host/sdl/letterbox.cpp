#include "host/sdl/letterbox.h"

#include <algorithm>

#include "console/video_memory.h"

namespace host::sdl {

Box letterbox(int window_w, int window_h) {
  Box box;
  if (static_cast<long>(window_w) * 3 > static_cast<long>(window_h) * 4) {
    box.h = window_h;
    box.w = window_h * 4 / 3;
  } else {
    box.w = window_w;
    box.h = window_w * 3 / 4;
  }
  box.x = (window_w - box.w) / 2;
  box.y = (window_h - box.h) / 2;
  return box;
}

PointerPosition pointer_at(const Box& box, int window_x, int window_y) {
  if (box.w <= 0 || box.h <= 0) return {};
  const int px = (window_x - box.x) * console::screen_width / box.w;
  const int py = (window_y - box.y) * console::screen_height / box.h;
  const int x = std::clamp(px, 0, console::screen_width - 1);
  const int y = std::clamp(py, 0, console::screen_height - 1) * 8 / console::glyph_height;
  return {x, y};
}

}  // namespace host::sdl

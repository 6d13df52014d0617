// Where the 640x350 screen lies in the window: as large as fits at the chosen
// aspect, centred, and a whole multiple of the picture's size at scale 1 when
// one fits and gives up little of the room (at most 15 percent), so that the
// scaled pixels stay even.
#pragma once

#include "host/settings.h"

namespace host::sdl {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture at scale 1: 640x480 at 4:3, 640x350 with square pixels.
struct Size {
  int w = 0, h = 0;
};
Size base_size(Aspect aspect);
// The smallest window, where every character of the text still looks unlike every other in every cell:
// 480x360 at 4:3 (only pixel columns are left out), 640x350 with square pixels (any smaller leaves rows
// out, and with them what tells some characters apart).
Size smallest_window(Aspect aspect);

Box letterbox(int window_w, int window_h, Aspect aspect = Aspect::four_by_three);

// A window position to mouse pointer units, clamped to the screen: text-mode units, 8 per text
// column and 8 per text row (x 0-632, y 0-192), the same for every pixel of a cell.
inline constexpr int pointer_units_per_cell = 8;
struct PointerPosition {
  int x = 0, y = 0;
};
PointerPosition pointer_at(const Box& box, int window_x, int window_y);

}  // namespace host::sdl

// Where the 640x350 screen lies in the window: as large as fits at a 4:3 aspect, centred.
#pragma once

namespace host::sdl {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

Box letterbox(int window_w, int window_h);

// A window position to mouse pointer units (8 per text cell: x 0-639, y 0-199), clamped to the screen.
struct PointerPosition {
  int x = 0, y = 0;
};
PointerPosition pointer_at(const Box& box, int window_x, int window_y);

}  // namespace host::sdl

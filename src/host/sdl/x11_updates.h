// Small updates of an X11 window sent in the drawing request itself.
//
// SDL sends every update of its window surface through shared memory and then waits for
// the X server to finish with it (XSync): a round trip, and so a second wake-up, for every
// frame. A blink turn or a clock tick changes a few cells; their pixels are cheaper sent
// along with the request (XPutImage), which needs no answer. Large updates, and whatever
// this cannot send, still go SDL's way.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace host::sdl {

class X11Updates {
 public:
  // None where `window` is not an X11 window or libX11 lacks what is needed.
  static std::unique_ptr<X11Updates> open(SDL_Window* window);
  ~X11Updates();
  X11Updates(const X11Updates&) = delete;
  X11Updates& operator=(const X11Updates&) = delete;

  // Sends `rects` of `surface` (the window's surface) to the window; false when SDL should send them: they
  // are large, or the surface is not in the window's own pixel layout.
  bool put(SDL_Surface* surface, const std::vector<SDL_Rect>& rects);

  // The file descriptor of the connection to the X server, to wait on.
  int connection() const;

  // Updates up to this many bytes of pixels go in the request.
  static constexpr long largest_update = 256 * 1024;

 private:
  struct State;
  explicit X11Updates(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace host::sdl

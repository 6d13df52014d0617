// The window drawn through Xlib, on X11, with no window-sized image of our own.
//
// SDL's window surface under X11 is a shared-memory image of the whole window (almost 5 MB at
// 1280x960), and SDL waits for the X server to finish with it (XSync) at every update: a round
// trip, and so a second wake-up, for every frame. Here each changed rectangle is scaled into a
// small buffer and its pixels are sent along with the drawing request itself (XPutImage), which
// needs no answer; the whole picture goes a band of rows at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace host::sdl {

class X11Updates {
 public:
  // None where `window` is not an X11 window, its visual is not 32-bit 0xRRGGBB, or libX11 lacks what is needed.
  static std::unique_ptr<X11Updates> open(SDL_Window* window);
  ~X11Updates();
  X11Updates(const X11Updates&) = delete;
  X11Updates& operator=(const X11Updates&) = delete;

  // Paints the window black (w x h pixels from its corner).
  void clear(int w, int h);
  // Puts `pixels` (at.w x at.h 0xRRGGBB words, row after row) at `at` of the window.
  void put(const std::uint32_t* pixels, const SDL_Rect& at);
  // Sends what was put to the X server.
  void flush();

  // The file descriptor of the connection to the X server, to wait on.
  int connection() const;

 private:
  struct State;
  explicit X11Updates(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace host::sdl

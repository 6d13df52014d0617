// Full screen for the window, switched by Alt+Enter or asked for at start.
//
// Where a window manager runs, it is asked for its full-screen state (SDL's
// desktop full screen). A bare X server (kiosk sessions, Xvfb) has no one to
// ask, and SDL would lay the picture out for the whole display inside the old
// window: there the window itself is moved over the whole display and sized to
// it, and put back where it was, at its old size, on the way out.
#pragma once

#include <SDL.h>

namespace host::sdl {

class FullScreen {
 public:
  explicit FullScreen(SDL_Window* window);
  void toggle();

 private:
  SDL_Window* window_;
  bool by_hand_;         // no window manager
  bool on_ = false;      // by hand: the window covers the display
  SDL_Rect windowed_{};  // where the window was before full screen, and how large
};

// An X window manager (one that says so the EWMH way) looks after the window; true on other video drivers.
bool has_window_manager(SDL_Window* window);

}  // namespace host::sdl

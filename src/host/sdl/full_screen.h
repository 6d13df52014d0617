// Full screen for the window, switched by Alt+Enter or asked for at start.
//
// Where a window manager runs, it is asked for its full-screen state (SDL's
// desktop full screen). A bare X server (kiosk sessions, Xvfb) has no one to
// ask, and SDL would lay the picture out for the whole display inside the old
// window: there the window itself is moved over the whole display and sized to
// it, and put back where it was, at its old size, on the way out. Which way is
// decided at each switch, since a window manager may start or end at any time,
// and again while full screen when the root window says the manager changed.
#pragma once

#include <SDL.h>

namespace host::sdl {

class FullScreen {
 public:
  // Asks for the root window's property changes, where the window is on X11, to see managers come and go.
  explicit FullScreen(SDL_Window* window);

  void toggle();
  // An event SDL did not handle itself (SDL_SYSWMEVENT): true when a change of window manager made full
  // screen change its way, and so the window's size.
  bool system_event(const SDL_SysWMmsg& message);
  // Whether system_event looks at such an event at all.
  static bool reads(const SDL_SysWMmsg& message);

 private:
  enum class Way { off, by_manager, by_hand };
  bool on() const;
  void enter();
  void leave();
  bool covers_display() const;  // on X11, by the X server's own size of the window
  // Full screen by a manager that is gone goes on by hand, or ends, by what the window shows; true if so.
  bool follow_manager_gone();

  SDL_Window* window_;
  Way way_ = Way::off;
  SDL_Rect windowed_{};  // where the window was before full screen, and how large
};

// An X window manager (one that says so the EWMH way) looks after the window; true on other video drivers.
bool has_window_manager(SDL_Window* window);

}  // namespace host::sdl

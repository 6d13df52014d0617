// Full screen for the window, switched by Alt+Enter or asked for at start.
//
// Where an X window manager runs, it is asked for its full-screen state (the
// EWMH message), and whether the window is full screen is read from the
// window's state at each switch, since the manager may change it by its own
// means; leaving it, the manager gives back the window as it was (maximised
// too). A bare X server (kiosk sessions, Xvfb), or a manager without EWMH
// (twm), has no one to ask: there the window itself is moved over the whole
// display (its frame, if any, above and beside it) and sized to it, and put
// back where it was, at its old size, on the way out. Which way is decided at
// each switch, since a window manager may start or end at any time, and again
// while full screen when the root window says the manager changed; a manager
// that ends leaves no full-screen state behind for the next one. Under Wayland
// the compositor's full screen is SDL's.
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
  void remember_windowed();
  void enter_by_hand();
  void leave_by_hand();
  bool covers_display() const;  // on X11, by the X server's own size of the window
  // Full screen left on the window by a manager that is gone is cleared, and goes on by hand or ends, by what
  // the window shows; true if so.
  bool follow_manager_gone();

  SDL_Window* window_;
  Way way_ = Way::off;   // how this host last put the window full screen
  SDL_Rect windowed_{};  // where the window was before full screen, and how large (at first: as it opened)
};

}  // namespace host::sdl

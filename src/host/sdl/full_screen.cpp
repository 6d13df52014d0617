#include "host/sdl/full_screen.h"

#include <SDL_syswm.h>

#include <algorithm>

#include "host/sdl/loaded_x11.h"

namespace host::sdl {

namespace {

// The Xlib calls the check needs.
struct Xlib {
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                    unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  using Sync = int (*)(Display*, Bool);
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

  InternAtom intern_atom = nullptr;
  GetWindowProperty get_window_property = nullptr;
  Free free = nullptr;
  Sync sync = nullptr;
  SetErrorHandler set_error_handler = nullptr;

  bool load() {
    intern_atom = loaded_x11_function<InternAtom>("XInternAtom");
    get_window_property = loaded_x11_function<GetWindowProperty>("XGetWindowProperty");
    free = loaded_x11_function<Free>("XFree");
    sync = loaded_x11_function<Sync>("XSync");
    set_error_handler = loaded_x11_function<SetErrorHandler>("XSetErrorHandler");
    return intern_atom && get_window_property && free && sync && set_error_handler;
  }

  // The window that `window`'s _NET_SUPPORTING_WM_CHECK names; 0 when there is none or `window` is gone.
  Window supporting_check(Display* display, Window window, Atom check) const {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (get_window_property(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && items == 1) {
      named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) free(data);
    return named;
  }
};

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool has_window_manager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Xlib x;
  if (!x.load()) return true;
  Display* display = info.info.x11.display;
  const Atom check = x.intern_atom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // The root names the manager's own window, which names itself; a manager that died leaves only the first.
  const Window root = DefaultRootWindow(display);
  x.sync(display, False);
  const Xlib::ErrorHandler previous = x.set_error_handler(&ignore_x_error);  // a stale window is no error of ours
  const Window manager = x.supporting_check(display, root, check);
  const bool alive = manager != 0 && x.supporting_check(display, manager, check) == manager;
  x.sync(display, False);
  x.set_error_handler(previous);
  return alive;
}

FullScreen::FullScreen(SDL_Window* window) : window_(window), by_hand_(!has_window_manager(window)) {}

void FullScreen::toggle() {
  if (!by_hand_) {
    // The window manager's own state: it may have ended full screen by its own means.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  on_ = !on_;
  if (on_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) {
      on_ = false;
      return;
    }
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
  } else {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

}  // namespace host::sdl

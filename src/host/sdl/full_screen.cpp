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
  using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  using SelectInput = int (*)(Display*, Window, long);

  InternAtom intern_atom = nullptr;
  GetWindowProperty get_window_property = nullptr;
  Free free = nullptr;
  GetWindowAttributes get_window_attributes = nullptr;
  SelectInput select_input = nullptr;

  bool load() {
    intern_atom = loaded_x11_function<InternAtom>("XInternAtom");
    get_window_property = loaded_x11_function<GetWindowProperty>("XGetWindowProperty");
    free = loaded_x11_function<Free>("XFree");
    get_window_attributes = loaded_x11_function<GetWindowAttributes>("XGetWindowAttributes");
    select_input = loaded_x11_function<SelectInput>("XSelectInput");
    return intern_atom && get_window_property && free && get_window_attributes && select_input;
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

// The X11 display of `window`; null on other video drivers.
Display* x11_display(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

namespace {

// The X window manager's own window (the one its EWMH check names), asked for its structure's events with
// `events` when they are not 0, so that its end shows; 0 when there is no manager.
Window manager_window(Display* display, const Xlib& x, long events) {
  const Atom check = x.intern_atom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // The root names the manager's own window, which names itself; a manager that died leaves only the first.
  // Asking a window that is gone is no error (x11_errors.h): it names nothing.
  const Window root = DefaultRootWindow(display);
  Window manager = x.supporting_check(display, root, check);
  if (manager != 0 && x.supporting_check(display, manager, check) != manager) manager = 0;
  if (manager != 0 && events != 0) x.select_input(display, manager, events);
  return manager;
}

}  // namespace

bool has_window_manager(SDL_Window* window) {
  Display* display = x11_display(window);
  Xlib x;
  return display == nullptr || !x.load() || manager_window(display, x, 0) != 0;
}

FullScreen::FullScreen(SDL_Window* window) : window_(window) {
  Display* display = x11_display(window);
  Xlib x;
  if (display == nullptr || !x.load()) return;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  if (x.get_window_attributes(display, root, &attributes) == 0) return;
  x.select_input(display, root, attributes.your_event_mask | PropertyChangeMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool FullScreen::on() const {
  // The window manager's own state: it may have ended full screen by its own means.
  if (way_ == Way::by_manager) return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  return way_ == Way::by_hand;
}

void FullScreen::toggle() {
  follow_manager_gone();
  if (on()) {
    leave();
  } else {
    enter();
  }
}

bool FullScreen::covers_display() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  Xlib x;
  SDL_Rect display{};
  XWindowAttributes attributes{};
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11 || !x.load() ||
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0 ||
      x.get_window_attributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return false;
  }
  return attributes.width >= display.w && attributes.height >= display.h;
}

bool FullScreen::follow_manager_gone() {
  if (way_ != Way::by_manager || has_window_manager(window_)) return false;
  // SDL's record of full screen is all that is left of it, and its size of the window may be wrong: the X
  // server's size decides whether full screen goes on, by hand now.
  const bool covered = covers_display();
  leave();
  if (covered) enter();
  return true;
}

void FullScreen::enter() {
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  Display* display = x11_display(window_);
  Xlib x;
  // Under X11 the manager's window is watched, so that full screen can follow should the manager end.
  if (display == nullptr || !x.load() || manager_window(display, x, StructureNotifyMask) != 0) {
    way_ = Way::by_manager;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) return;
  way_ = Way::by_hand;
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_RaiseWindow(window_);
}

void FullScreen::leave() {
  const bool by_manager = way_ == Way::by_manager;
  way_ = Way::off;
  if (by_manager) SDL_SetWindowFullscreen(window_, 0);
  if (by_manager && has_window_manager(window_)) return;
  // Put back by hand: full screen was made so, or its manager is gone and nobody restores the window.
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

bool FullScreen::reads(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message.msg.x11.event;
  return event.type == DestroyNotify ||
         (event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(event.xproperty.display));
}

bool FullScreen::system_event(const SDL_SysWMmsg& message) {
  if (!reads(message) || !on()) return false;
  const XEvent& event = message.msg.x11.event;
  // The manager's own window goes when the manager ends.
  if (event.type == DestroyNotify) return follow_manager_gone();
  Xlib x;
  if (!x.load() || event.xproperty.atom != x.intern_atom(event.xproperty.display, "_NET_SUPPORTING_WM_CHECK", False)) {
    return false;
  }
  if (has_window_manager(window_) == (way_ == Way::by_manager)) return false;
  const SDL_Rect windowed = windowed_;
  leave();
  enter();
  windowed_ = windowed;  // where the window goes back to is where it was before full screen, not the full screen
  return true;
}

}  // namespace host::sdl

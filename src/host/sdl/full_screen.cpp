#include "host/sdl/full_screen.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "host/sdl/loaded_x11.h"

namespace host::sdl {

namespace {

// The Xlib calls full screen needs.
struct Xlib {
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                    unsigned long*, unsigned char**);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using Free = int (*)(void*);
  using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  using SelectInput = int (*)(Display*, Window, long);
  using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
  using TranslateCoordinates = Bool (*)(Display*, Window, Window, int, int, int*, int*, Window*);
  using QueryTree = Status (*)(Display*, Window, Window*, Window*, Window**, unsigned*);
  using Flush = int (*)(Display*);

  InternAtom intern_atom = nullptr;
  GetWindowProperty get_window_property = nullptr;
  ChangeProperty change_property = nullptr;
  Free free = nullptr;
  GetWindowAttributes get_window_attributes = nullptr;
  SelectInput select_input = nullptr;
  SendEvent send_event = nullptr;
  TranslateCoordinates translate_coordinates = nullptr;
  QueryTree query_tree = nullptr;
  Flush flush = nullptr;

  bool load() {
    intern_atom = loaded_x11_function<InternAtom>("XInternAtom");
    get_window_property = loaded_x11_function<GetWindowProperty>("XGetWindowProperty");
    change_property = loaded_x11_function<ChangeProperty>("XChangeProperty");
    free = loaded_x11_function<Free>("XFree");
    get_window_attributes = loaded_x11_function<GetWindowAttributes>("XGetWindowAttributes");
    select_input = loaded_x11_function<SelectInput>("XSelectInput");
    send_event = loaded_x11_function<SendEvent>("XSendEvent");
    translate_coordinates = loaded_x11_function<TranslateCoordinates>("XTranslateCoordinates");
    query_tree = loaded_x11_function<QueryTree>("XQueryTree");
    flush = loaded_x11_function<Flush>("XFlush");
    return intern_atom && get_window_property && change_property && free && get_window_attributes && select_input &&
           send_event && translate_coordinates && query_tree && flush;
  }

  // The 32-bit items of `window`'s property of `type`; empty when it has none or `window` is gone.
  std::vector<unsigned long> items(Display* display, Window window, Atom property, Atom type) const {
    Atom got_type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> result;
    if (get_window_property(display, window, property, 0, 64, False, type, &got_type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && got_type == type && format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      result.assign(values, values + count);
    }
    if (data != nullptr) free(data);
    return result;
  }
};

// The X11 side of an SDL window.
struct X11 {
  Xlib x;
  Display* display = nullptr;
  Window window = 0;

  Window root() const { return DefaultRootWindow(display); }
  Atom atom(const char* name) const { return x.intern_atom(display, name, False); }

  // The X window manager's own window (the one its EWMH check names), asked for its structure's events with
  // `events` when they are not 0, so that its end shows; 0 when there is none. Asking a window that is gone
  // is no error (x11_errors.h): it names nothing.
  Window manager(long events = 0) const {
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    // The root names the manager's own window, which names itself; a manager that died leaves only the first.
    const std::vector<unsigned long> named = x.items(display, root(), check, XA_WINDOW);
    if (named.size() != 1 || x.items(display, named[0], check, XA_WINDOW) != named) return 0;
    if (events != 0) x.select_input(display, named[0], events);
    return named[0];
  }

  // The window's _NET_WM_STATE: what the manager says of it, or what a manager that is gone left there.
  bool has_state(const char* name) const {
    const std::vector<unsigned long> states = x.items(display, window, atom("_NET_WM_STATE"), XA_ATOM);
    return std::ranges::find(states, atom(name)) != states.end();
  }

  // Full screen asked of the manager: a message to the root for a mapped window, the property itself before.
  void ask_full_screen(bool on) const {
    const Atom state = atom("_NET_WM_STATE"), full = atom("_NET_WM_STATE_FULLSCREEN");
    XWindowAttributes attributes{};
    if (x.get_window_attributes(display, window, &attributes) != 0 && attributes.map_state == IsUnmapped) {
      if (on) {
        x.change_property(display, window, state, XA_ATOM, 32, PropModeAppend,
                          reinterpret_cast<const unsigned char*>(&full), 1);
      }
      return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;  // add, remove
    event.xclient.data.l[1] = static_cast<long>(full);
    event.xclient.data.l[3] = 1;  // from an application
    x.send_event(display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    x.flush(display);
  }

  // Full screen taken off the window's state, where a manager that is gone left it: the next manager would
  // put the window full screen by itself.
  void clear_full_screen_state() const {
    const Atom state = atom("_NET_WM_STATE"), full = atom("_NET_WM_STATE_FULLSCREEN");
    std::vector<unsigned long> states = x.items(display, window, state, XA_ATOM);
    if (std::erase(states, full) == 0) return;
    x.change_property(display, window, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    x.flush(display);
  }

  // How far the window's top left lies from that of the frame a manager without EWMH (twm) put around it: such
  // a manager places the frame where the window is asked to go.
  SDL_Point frame_offset() const {
    Window top = window, parent = 0, root_return = 0;
    for (;;) {
      Window* children = nullptr;
      unsigned count = 0;
      if (x.query_tree(display, top, &root_return, &parent, &children, &count) == 0) return {0, 0};
      if (children != nullptr) x.free(children);
      if (parent == root_return || parent == 0) break;
      top = parent;
    }
    int wx = 0, wy = 0, fx = 0, fy = 0;
    Window child = 0;
    if (top == window || !x.translate_coordinates(display, window, root_return, 0, 0, &wx, &wy, &child) ||
        !x.translate_coordinates(display, top, root_return, 0, 0, &fx, &fy, &child)) {
      return {0, 0};
    }
    return {wx - fx, wy - fy};
  }
};

std::optional<X11> x11_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  X11 x11;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !x11.x.load()) return std::nullopt;
  x11.display = info.info.x11.display;
  x11.window = info.info.x11.window;
  return x11;
}

// The window at (x, y) of the screen, allowing for the frame of a manager without EWMH.
void place(SDL_Window* window, const std::optional<X11>& x11, int x, int y) {
  const SDL_Point offset = x11 ? x11->frame_offset() : SDL_Point{0, 0};
  SDL_SetWindowPosition(window, x - offset.x, y - offset.y);
}

}  // namespace

FullScreen::FullScreen(SDL_Window* window) : window_(window) {
  remember_windowed();
  const std::optional<X11> x11 = x11_of(window);
  if (!x11) return;
  XWindowAttributes attributes{};
  if (x11->x.get_window_attributes(x11->display, x11->root(), &attributes) == 0) return;
  x11->x.select_input(x11->display, x11->root(), attributes.your_event_mask | PropertyChangeMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void FullScreen::remember_windowed() {
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void FullScreen::toggle() {
  follow_manager_gone();
  const std::optional<X11> x11 = x11_of(window_);
  if (!x11) {  // Wayland: SDL's desktop full screen is the compositor's
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  if (x11->manager(StructureNotifyMask) != 0) {
    // The window's own state decides: the manager may have put it full screen, or out of it, by its own means.
    const bool on = x11->has_state("_NET_WM_STATE_FULLSCREEN");
    if (!on) remember_windowed();
    x11->ask_full_screen(!on);
    way_ = on ? Way::off : Way::by_manager;
    return;
  }
  if (way_ == Way::by_hand) {
    leave_by_hand();
  } else {
    enter_by_hand();
  }
}

void FullScreen::enter_by_hand() {
  remember_windowed();
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) return;
  way_ = Way::by_hand;
  place(window_, x11_of(window_), bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_RaiseWindow(window_);
}

void FullScreen::leave_by_hand() {
  way_ = Way::off;
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  place(window_, x11_of(window_), windowed_.x, windowed_.y);
}

bool FullScreen::covers_display() const {
  const std::optional<X11> x11 = x11_of(window_);
  SDL_Rect display{};
  XWindowAttributes attributes{};
  if (!x11 || SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0 ||
      x11->x.get_window_attributes(x11->display, x11->window, &attributes) == 0) {
    return false;
  }
  return attributes.width >= display.w && attributes.height >= display.h;
}

bool FullScreen::follow_manager_gone() {
  const std::optional<X11> x11 = x11_of(window_);
  if (!x11 || way_ == Way::by_hand || !x11->has_state("_NET_WM_STATE_FULLSCREEN") || x11->manager() != 0) {
    return false;
  }
  x11->clear_full_screen_state();
  // The manager may have left the window over the whole display, or given it back its own place: the X server's
  // size decides whether full screen goes on, by hand now.
  way_ = covers_display() ? Way::by_hand : Way::off;
  if (way_ == Way::by_hand) place(window_, x11, 0, 0);
  return true;
}

bool FullScreen::reads(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message.msg.x11.event;
  return event.type == DestroyNotify ||
         (event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(event.xproperty.display));
}

bool FullScreen::system_event(const SDL_SysWMmsg& message) {
  if (!reads(message)) return false;
  const XEvent& event = message.msg.x11.event;
  // The manager's own window goes when the manager ends.
  if (event.type == DestroyNotify) return follow_manager_gone();
  const std::optional<X11> x11 = x11_of(window_);
  if (!x11 || event.xproperty.atom != x11->atom("_NET_SUPPORTING_WM_CHECK")) return false;
  if (follow_manager_gone()) return true;
  if (way_ != Way::by_hand || x11->manager(StructureNotifyMask) == 0) return false;
  // A manager came during full screen by hand: it is asked for it, and gives the window back where it was.
  const SDL_Rect windowed = windowed_;
  leave_by_hand();
  x11->ask_full_screen(true);
  way_ = Way::by_manager;
  windowed_ = windowed;
  return true;
}

}  // namespace host::sdl

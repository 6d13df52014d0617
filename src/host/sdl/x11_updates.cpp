#include "host/sdl/x11_updates.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "host/sdl/loaded_x11.h"

namespace host::sdl {

namespace {

// The Xlib calls needed.
struct Xlib {
  using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  using CreateImage = XImage* (*)(Display*, Visual*, unsigned, int, int, char*, unsigned, unsigned, int, int);
  using PutImage = int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
  using CreateGC = GC (*)(Display*, Drawable, unsigned long, XGCValues*);
  using FreeGC = int (*)(Display*, GC);
  using FillRectangle = int (*)(Display*, Drawable, GC, int, int, unsigned, unsigned);
  using Flush = int (*)(Display*);

  GetWindowAttributes get_window_attributes = nullptr;
  CreateImage create_image = nullptr;
  PutImage put_image = nullptr;
  CreateGC create_gc = nullptr;
  FreeGC free_gc = nullptr;
  FillRectangle fill_rectangle = nullptr;
  Flush flush = nullptr;

  bool load() {
    get_window_attributes = loaded_x11_function<GetWindowAttributes>("XGetWindowAttributes");
    create_image = loaded_x11_function<CreateImage>("XCreateImage");
    put_image = loaded_x11_function<PutImage>("XPutImage");
    create_gc = loaded_x11_function<CreateGC>("XCreateGC");
    free_gc = loaded_x11_function<FreeGC>("XFreeGC");
    fill_rectangle = loaded_x11_function<FillRectangle>("XFillRectangle");
    flush = loaded_x11_function<Flush>("XFlush");
    return get_window_attributes && create_image && put_image && create_gc && free_gc && fill_rectangle && flush;
  }
};

}  // namespace

struct X11Updates::State {
  Xlib x;
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;  // its foreground is 0: black

  // An image header over `pixels` (the pixels stay the caller's); null when the visual does not take
  // 32-bit words in this machine's byte order.
  XImage* image_of(const std::uint32_t* pixels, int w, int h) const {
    XImage* image = x.create_image(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                   const_cast<char*>(reinterpret_cast<const char*>(pixels)), static_cast<unsigned>(w),
                                   static_cast<unsigned>(h), 32, w * 4);
    if (image == nullptr) return nullptr;
    const int native_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    if (image->bits_per_pixel != 32 || image->byte_order != native_order) {
      drop(image);
      return nullptr;
    }
    return image;
  }
  static void drop(XImage* image) {
    image->data = nullptr;  // not ours to free
    XDestroyImage(image);
  }
};

X11Updates::X11Updates(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Updates::~X11Updates() { state_->x.free_gc(state_->display, state_->gc); }

std::unique_ptr<X11Updates> X11Updates::open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto state = std::make_unique<State>();
  if (!state->x.load()) return nullptr;
  state->display = info.info.x11.display;
  state->window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (state->x.get_window_attributes(state->display, state->window, &attributes) == 0) return nullptr;
  state->visual = attributes.visual;
  state->depth = attributes.depth;
  if (state->visual->red_mask != 0xFF0000U || state->visual->green_mask != 0xFF00U ||
      state->visual->blue_mask != 0xFFU) {
    return nullptr;
  }
  const std::uint32_t probe = 0;
  XImage* image = state->image_of(&probe, 1, 1);
  if (image == nullptr) return nullptr;
  State::drop(image);
  XGCValues values{};
  values.foreground = 0;
  values.graphics_exposures = False;
  state->gc = state->x.create_gc(state->display, state->window, GCForeground | GCGraphicsExposures, &values);
  if (state->gc == nullptr) return nullptr;
  return std::unique_ptr<X11Updates>(new X11Updates(std::move(state)));
}

int X11Updates::connection() const { return ConnectionNumber(state_->display); }

void X11Updates::clear(int w, int h) {
  if (w > 0 && h > 0)
    state_->x.fill_rectangle(state_->display, state_->window, state_->gc, 0, 0, static_cast<unsigned>(w),
                             static_cast<unsigned>(h));
}

void X11Updates::put(const std::uint32_t* pixels, const SDL_Rect& at) {
  if (at.w <= 0 || at.h <= 0) return;
  XImage* image = state_->image_of(pixels, at.w, at.h);
  if (image == nullptr) return;
  state_->x.put_image(state_->display, state_->window, state_->gc, image, 0, 0, at.x, at.y, static_cast<unsigned>(at.w),
                      static_cast<unsigned>(at.h));
  State::drop(image);
}

void X11Updates::flush() { state_->x.flush(state_->display); }

}  // namespace host::sdl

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
  using Flush = int (*)(Display*);

  GetWindowAttributes get_window_attributes = nullptr;
  CreateImage create_image = nullptr;
  PutImage put_image = nullptr;
  CreateGC create_gc = nullptr;
  FreeGC free_gc = nullptr;
  Flush flush = nullptr;

  bool load() {
    get_window_attributes = loaded_x11_function<GetWindowAttributes>("XGetWindowAttributes");
    create_image = loaded_x11_function<CreateImage>("XCreateImage");
    put_image = loaded_x11_function<PutImage>("XPutImage");
    create_gc = loaded_x11_function<CreateGC>("XCreateGC");
    free_gc = loaded_x11_function<FreeGC>("XFreeGC");
    flush = loaded_x11_function<Flush>("XFlush");
    return get_window_attributes && create_image && put_image && create_gc && free_gc && flush;
  }
};

}  // namespace

struct X11Updates::State {
  Xlib x;
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  // An image header over the pixels of the surface last sent from (the pixels stay the surface's), and
  // where they were: a new surface may come at the same address, with new pixels.
  XImage* image = nullptr;
  const void* imaged_pixels = nullptr;
  int imaged_w = 0, imaged_h = 0, imaged_pitch = 0;

  void drop_image() {
    if (image == nullptr) return;
    image->data = nullptr;  // not ours to free
    XDestroyImage(image);
    image = nullptr;
    imaged_pixels = nullptr;
  }

  // The header for `surface`, when its pixels are laid out as the window's visual wants them: 32 bits a pixel,
  // 0xRRGGBB, in this machine's byte order.
  bool image_for(SDL_Surface* surface) {
    if (image != nullptr && imaged_pixels == surface->pixels && imaged_w == surface->w && imaged_h == surface->h &&
        imaged_pitch == surface->pitch) {
      return true;
    }
    drop_image();
    const SDL_PixelFormat& format = *surface->format;
    if (format.BytesPerPixel != 4 || format.Rmask != visual->red_mask || format.Gmask != visual->green_mask ||
        format.Bmask != visual->blue_mask) {
      return false;
    }
    image =
        x.create_image(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, static_cast<char*>(surface->pixels),
                       static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (image == nullptr) return false;
    const int native_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    if (image->bits_per_pixel != 32 || image->byte_order != native_order) {
      drop_image();
      return false;
    }
    imaged_pixels = surface->pixels;
    imaged_w = surface->w;
    imaged_h = surface->h;
    imaged_pitch = surface->pitch;
    return true;
  }
};

X11Updates::X11Updates(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Updates::~X11Updates() {
  state_->drop_image();
  state_->x.free_gc(state_->display, state_->gc);
}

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
  state->gc = state->x.create_gc(state->display, state->window, 0, nullptr);
  if (state->gc == nullptr) return nullptr;
  return std::unique_ptr<X11Updates>(new X11Updates(std::move(state)));
}

int X11Updates::connection() const { return ConnectionNumber(state_->display); }

bool X11Updates::put(SDL_Surface* surface, const std::vector<SDL_Rect>& rects) {
  long bytes = 0;
  for (const SDL_Rect& r : rects) bytes += static_cast<long>(r.w) * r.h * 4;
  if (bytes > largest_update || !state_->image_for(surface)) return false;
  for (const SDL_Rect& r : rects) {
    state_->x.put_image(state_->display, state_->window, state_->gc, state_->image, r.x, r.y, r.x, r.y,
                        static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  }
  state_->x.flush(state_->display);
  return true;
}

}  // namespace host::sdl

#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/host_link.h"
#include "host/raster.h"
#include "host/sdl/display_watchdog.h"
#include "host/sdl/full_screen.h"
#include "host/sdl/keys.h"
#include "host/sdl/letterbox.h"
#include "host/sdl/mouse.h"
#include "host/sdl/speaker.h"
#include "host/sdl/title.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/x11_errors.h"
#include "host/sdl/x11_updates.h"

namespace host::sdl {

namespace {

using Steady = std::chrono::steady_clock;

// User event codes sent by the link thread.
enum Code : Sint32 { frame = 1, tone, chaining, program_gone, stop_signal };

// The window's class, the name of its desktop entries.
constexpr const char* app_id = "org.vesk.Tutorial";

int wake_pipe[2] = {-1, -1};

// How long the display may keep the window's loop waiting before the host gives up on it.
constexpr std::chrono::seconds display_silence_limit{5};

void on_signal(int signo) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
  DisplayWatchdog::stop_signal(signo);
  errno = saved;
}

constexpr std::array<int, 4> stop_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void push(Uint32 type, Code code, std::intptr_t a = 0, std::intptr_t b = 0) {
  SDL_Event event{};
  event.type = type;
  event.user.code = code;
  event.user.data1 = reinterpret_cast<void*>(a);
  event.user.data2 = reinterpret_cast<void*>(b);
  SDL_PushEvent(&event);
}

// Waits on the link socket, the program's stderr and the wake pipe; ends when the program is gone.
void link_thread(Session& session, Uint32 type, std::atomic<bool>& frame_pending) {
  for (;;) {
    std::array<pollfd, 3> fds = {
        {{session.socket, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}, {session.error_pipe, POLLIN, 0}}};
    const nfds_t count = session.error_pipe >= 0 ? 3 : 2;
    if (poll(fds.data(), count, -1) < 0 && errno != EINTR) return;
    if (count == 3 && fds[2].revents) session.drain_errors();
    if (fds[1].revents & POLLIN) {
      unsigned char byte = 0;
      if (read(wake_pipe[0], &byte, 1) == 1) {
        if (byte == 0) return;  // the window loop is done
        push(type, stop_signal, byte);
      }
    }
    if (!fds[0].revents) continue;
    ProgramMessage message;
    for (;;) {
      const Receive got = receive_message(session.socket, message);
      if (got == Receive::nothing) break;
      if (got == Receive::closed) {
        push(type, program_gone);
        return;
      }
      if (message.kind == ProgramMessage::Kind::frame && !frame_pending.exchange(true)) push(type, frame);
      if (message.kind == ProgramMessage::Kind::tone) push(type, tone, message.frequency, message.duration_ms);
      if (message.kind == ProgramMessage::Kind::chaining) push(type, chaining);
    }
  }
}

// The window at VESK_SCALE times the picture's size, or the largest whole multiple that fits the usable
// desktop area when the setting is 0 or does not fit.
struct InitialSize {
  Size size;
  int scale = 1;
  bool clamped = false;  // VESK_SCALE asked for more than fits
};
InitialSize initial_size(const Settings& settings) {
  const Size base = base_size(settings.aspect);
  int fits = 0;  // unknown
  if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    constexpr int decorations = 48;  // title bar and frame
    fits = 1;
    while (fits < max_scale && (fits + 1) * base.w <= usable.w && (fits + 1) * base.h + decorations <= usable.h) ++fits;
  }
  int scale = settings.scale;
  if (scale == 0) scale = std::max(fits, 1);
  if (fits > 0) scale = std::min(scale, fits);
  return {{scale * base.w, scale * base.h}, scale, settings.scale > scale};
}

// The picture as the window shows it. The window system's own buffer (SDL's window surface without
// acceleration: shared memory under X11) is written directly, and only the 8x14 blocks that changed since
// the last frame are scaled and sent, so a blink turn costs a few cells rather than a whole window and no
// OpenGL is ever loaded. Only where the video driver has no such buffer (Wayland in SDL 2) does a
// renderer scale a texture of the whole raster at every change.
class Window {
 public:
  explicit Window(Session& session)
      : session_(session), pixels_(std::make_unique<Pixels>()), shown_(std::make_unique<Pixels>()) {}
  ~Window() {
    x11_.reset();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }

  bool open() {
    const Settings& settings = session_.settings;
    const InitialSize initial = initial_size(settings);
    if (initial.clamped) {
      session_.notes += "vesk: VESK_SCALE=" + std::to_string(settings.scale) + " does not fit the screen; scale " +
                        std::to_string(initial.scale) + " is used\n";
    }
    // Hidden until full screen, when asked for, is in place.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    program_ = program_name(session_.program);
    title_ = window_title(*program_, session_.vm.keyboard_flags);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, initial.size.w,
                               initial.size.h, flags);
    if (window_ == nullptr) return false;
    set_window_icon(window_);
    const Size smallest = smallest_window(settings.aspect);
    SDL_SetWindowMinimumSize(window_, smallest.w, smallest.h);
    full_screen_.emplace(window_);
    if (settings.fullscreen) full_screen_->toggle();
    SDL_ShowWindow(window_);
    x11_ = X11Updates::open(window_);
    if (x11_ == nullptr && !surface_usable() && !open_renderer()) return false;
    if (!settings.mute) speaker_ = std::make_unique<Speaker>();
    SDL_StartTextInput();
    return true;
  }

  // The display server's connection, where the window is on X11: there the window's thread can wait on it
  // and on the program at once. -1 elsewhere.
  int display_connection() const { return x11_ != nullptr ? x11_->connection() : -1; }

  // Runs the event loop, waiting on the display connection `display`, the link socket, the program's stderr
  // and the wake pipe together, so that a frame wakes this thread alone. Returns the signal that stopped it,
  // or 0 when the program is gone.
  int run_on(int display, DisplayWatchdog& watchdog) {
    draw();
    bool display_readable = true;
    for (;;) {
      if (const std::optional<int> end = take_messages()) return *end;
      if (display_readable) SDL_PumpEvents();
      for (SDL_Event event; SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;) handle(event);
      after_events();
      // Drawing talks to the display server, which may have queued events the connection no longer shows.
      SDL_PumpEvents();
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) continue;
      std::array<pollfd, 4> fds = {{{display, POLLIN, 0},
                                    {session_.socket, POLLIN, 0},
                                    {wake_pipe[0], POLLIN, 0},
                                    {session_.error_pipe, POLLIN, 0}}};
      const nfds_t count = session_.error_pipe >= 0 ? 4 : 3;
      watchdog.display_work_ends();
      const int polled = poll(fds.data(), count, wait_ms());
      watchdog.display_work_begins();
      if (polled < 0 && errno != EINTR) return 0;
      display_readable = fds[0].revents != 0;
      if (count == 4 && fds[3].revents) session_.drain_errors();
      if (fds[2].revents & POLLIN) {
        unsigned char byte = 0;
        if (read(wake_pipe[0], &byte, 1) == 1) return byte;
      }
    }
  }

  // Runs the event loop where the display has no connection to wait on: the link thread forwards what the
  // program sends as events of `user_type`. Returns as run_on does.
  int run(Uint32 user_type, std::atomic<bool>& frame_pending, DisplayWatchdog& watchdog) {
    draw();
    for (;;) {
      SDL_Event event;
      const int wait = wait_ms();
      watchdog.display_work_ends();
      bool got = (wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait)) != 0;
      watchdog.display_work_begins();
      while (got) {
        if (event.type == user_type) {
          if (event.user.code == frame) {
            frame_pending = false;
            take(ProgramMessage{ProgramMessage::Kind::frame, 0, 0});
          } else if (event.user.code == tone) {
            take(ProgramMessage{ProgramMessage::Kind::tone,
                                static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(event.user.data1)),
                                static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(event.user.data2))});
          } else if (event.user.code == chaining) {
            take(ProgramMessage{ProgramMessage::Kind::chaining, 0, 0});
          } else if (event.user.code == program_gone) {
            return 0;
          } else if (event.user.code == stop_signal) {
            return static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1));
          }
        } else {
          handle(event);
        }
        got = SDL_PollEvent(&event) != 0;
      }
      after_events();
    }
  }

 private:
  using Pixels = std::array<std::uint32_t, raster_pixels>;

  void take(const ProgramMessage& message) {
    if (message.kind == ProgramMessage::Kind::frame) {
      dirty_ = true;
      follow_title();
    } else if (message.kind == ProgramMessage::Kind::tone) {
      play(message.frequency, message.duration_ms);
    } else if (message.kind == ProgramMessage::Kind::chaining) {
      program_.reset();  // the next frame comes from the other program, or from this one if it could not run
    }
  }

  // What the program sent; 0 once it is gone.
  std::optional<int> take_messages() {
    ProgramMessage message;
    for (;;) {
      switch (receive_message(session_.socket, message)) {
        case Receive::message:
          take(message);
          break;
        case Receive::nothing:
          return std::nullopt;
        case Receive::closed:
          return 0;
      }
    }
  }

  // Milliseconds until the next blink turn or sound check; -1 when there is none.
  int wait_ms() const {
    std::optional<Steady::time_point> deadline;
    if (blinking_) deadline = blink_change_;
    if (const auto check = speaker_ != nullptr ? speaker_->next_check() : std::nullopt) {
      if (!deadline || *check < *deadline) deadline = *check;
    }
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Steady::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
  }

  // Blink turns and sound checks that are due, and the frame when anything changed.
  void after_events() {
    const Steady::time_point now = Steady::now();
    if (blinking_ && now >= blink_change_) dirty_ = true;
    if (speaker_ != nullptr) speaker_->close_if_silent(now);
    if (dirty_) draw();
  }

  void send(const console::InputEvent& event) { send_event(session_.socket, event); }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        send(console::InputEvent{console::InputEvent::Kind::quit, 0, 0, 0, 0, 0});
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          surface_ = nullptr;  // SDL makes a new one
          keep_smallest_size(event.window.data1, event.window.data2);
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED) {
          dirty_ = true;
          whole_ = true;
        }
        break;
      case SDL_SYSWMEVENT:
        if (full_screen_->system_event(*event.syswm.msg)) {
          surface_ = nullptr;
          dirty_ = whole_ = true;
        }
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& keysym = event.key.keysym;
        if ((keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT) != 0) {
          if (event.key.repeat == 0) toggle_fullscreen();
          text_follows_key_ = false;
        } else if (auto key = translate_key(keysym.scancode, keysym.sym, keysym.mod)) {
          send(*key);
          text_follows_key_ = false;  // its text input, if any, is already sent
        } else {
          text_follows_key_ = true;
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (text_follows_key_) {
          for (const char* c = event.text.text; *c != '\0'; ++c) {
            if (auto key = translate_text(*c)) send(*key);
          }
        }
        text_follows_key_ = false;
        break;
      case SDL_MOUSEMOTION:
        follow_system_pointer(event.motion.x, event.motion.y);
        if (auto moved = mouse_.moved(pointer_at(event.motion.x, event.motion.y))) send(*moved);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (auto changed = mouse_.button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                                         pointer_at(event.button.x, event.button.y))) {
          send(*changed);
        }
        break;
      default:
        break;
    }
  }

  // The window's size hints keep it from getting smaller than its smallest size where a window manager heeds
  // them; without one, or where the manager does not (fluxbox, icewm), the window goes back to it itself.
  void keep_smallest_size(int w, int h) {
    const Size smallest = smallest_window(session_.settings.aspect);
    if (w >= smallest.w && h >= smallest.h) return;
    SDL_SetWindowSize(window_, std::max(w, smallest.w), std::max(h, smallest.h));
  }

  void toggle_fullscreen() {
    full_screen_->toggle();
    surface_ = nullptr;
    dirty_ = whole_ = true;
  }

  // After chain_to the process runs the other program, and the lessons switch the lock keys: the title follows.
  void follow_title() {
    if (!program_) program_ = program_name(session_.program);
    std::string title = window_title(*program_, session_.vm.keyboard_flags);
    if (title == title_) return;
    title_ = std::move(title);
    SDL_SetWindowTitle(window_, title_.c_str());
  }

  // The size of what is drawn, in pixels (larger than the window's size in points on HiDPI screens).
  Size output_size() {
    int w = 0, h = 0;
    if (x11_ != nullptr) {
      SDL_GetWindowSize(window_, &w, &h);  // X11 has no scaling of its own: points are pixels
    } else if (renderer_ != nullptr) {
      SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else if (surface_ != nullptr || surface_usable()) {
      w = surface_->w;
      h = surface_->h;
    }
    return {w, h};
  }

  // A position in window points in drawn pixels, and the letterbox of what is drawn.
  std::pair<SDL_Point, Box> drawn_at(int x, int y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size out = output_size();
    if (ww > 0 && wh > 0) {
      x = static_cast<int>(static_cast<long>(x) * out.w / ww);
      y = static_cast<int>(static_cast<long>(y) * out.h / wh);
    }
    return {{x, y}, letterbox(out.w, out.h, session_.settings.aspect)};
  }

  // A position in window points to pointer units, through the letterbox of what is drawn.
  PointerPosition pointer_at(int x, int y) {
    const auto [at, box] = drawn_at(x, y);
    return host::sdl::pointer_at(box, at.x, at.y);
  }

  // The system's pointer is hidden over the picture, where the tutorial draws its own, and shown over the bars.
  void follow_system_pointer(int x, int y) {
    const auto [at, box] = drawn_at(x, y);
    const bool over = at.x >= box.x && at.x < box.x + box.w && at.y >= box.y && at.y < box.y + box.h;
    if (over == system_pointer_hidden_) return;
    system_pointer_hidden_ = over;
    SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
  }

  // A tone for the speaker; where no audio device opens, the one line that says so and no sound from then on.
  void play(int frequency_hz, int duration_ms) {
    if (speaker_ == nullptr) return;
    speaker_->play(frequency_hz, duration_ms);
    if (!speaker_->unavailable()) return;
    speaker_.reset();
    if (isatty(STDERR_FILENO)) session_.notes += "vesk: no sound device could be opened; the tutorial is silent\n";
  }

  void draw() {
    dirty_ = false;
    const Steady::time_point now = Steady::now();
    const bool still = session_.settings.no_blink;
    const bool phase = still || blink_phase(now);
    blinking_ = !still && blink_matters(session_.vm);
    blink_change_ = next_blink_change(now);
    // A text screen is copied out first and drawn from the copy, so the next frame can compare with exactly
    // what this one drew.
    const bool text = copy_text_screen(session_.vm, phase, *screen_);
    if (text && drawn_text_ && !whole_) {
      std::fill(changed_.begin(), changed_.end(), false);
      for (const CellAt& cell : render_changes(*drawn_screen_, *screen_, *shown_)) {
        changed_[static_cast<std::size_t>(cell.row * console::text_cols + cell.col)] = true;
      }
    } else {
      if (text) {
        render(*screen_, *pixels_);
      } else {
        render(session_.vm, phase, *pixels_);
      }
      for (int row = 0; row < console::text_rows; ++row) {
        for (int col = 0; col < console::text_cols; ++col) {
          changed_[static_cast<std::size_t>(row * console::text_cols + col)] =
              block_changed(col * console::glyph_width, row * console::glyph_height);
        }
      }
      std::swap(pixels_, shown_);
    }
    drawn_text_ = text;
    std::swap(screen_, drawn_screen_);
    present(*shown_);
  }

  void present(const Pixels& frame) {
    if (!whole_ && std::ranges::none_of(changed_, [](bool c) { return c; })) return;  // nothing in sight changed
    if (x11_ != nullptr) {
      draw_on_x11(frame);
    } else if (renderer_ != nullptr) {
      draw_with_renderer(frame);
    } else {
      draw_on_surface(frame);
    }
  }

  bool open_renderer() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, raster_width,
                                 raster_height);
    if (texture_ == nullptr) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
  }

  void draw_with_renderer(const Pixels& frame) {
    whole_ = false;
    SDL_UpdateTexture(texture_, nullptr, frame.data(), raster_width * static_cast<int>(sizeof(std::uint32_t)));
    const Size out = output_size();
    const Box box = letterbox(out.w, out.h, session_.settings.aspect);
    const SDL_Rect target{box.x, box.y, box.w, box.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  // The window's surface, if it holds 0xRRGGBB words as the raster does.
  bool surface_usable() {
    if (surface_ == nullptr) {
      surface_ = SDL_GetWindowSurface(window_);
      whole_ = true;
    }
    if (surface_ == nullptr) return false;
    const SDL_PixelFormat& format = *surface_->format;
    if (format.BytesPerPixel != 4 || format.Rmask != 0xFF0000U || format.Gmask != 0xFF00U || format.Bmask != 0xFFU) {
      surface_ = nullptr;
      return false;
    }
    return true;
  }

  // Lays the picture out in a window of w x h pixels.
  void fit(int w, int h) {
    box_ = letterbox(w, h, session_.settings.aspect);
    source_x_.resize(static_cast<std::size_t>(std::max(box_.w, 0)));
    source_y_.resize(static_cast<std::size_t>(std::max(box_.h, 0)));
    for (int x = 0; x < box_.w; ++x) source_x_[x] = x * raster_width / box_.w;
    for (int y = 0; y < box_.h; ++y) source_y_[y] = y * raster_height / box_.h;
  }

  // The window rectangle that the frame's columns [x0, x1) and rows [y0, y1) cover.
  SDL_Rect block_rect(int x0, int y0, int x1, int y1) const {
    auto first_x = [this](int x) { return box_.x + (x * box_.w + raster_width - 1) / raster_width; };
    auto first_y = [this](int y) { return box_.y + (y * box_.h + raster_height - 1) / raster_height; };
    return {first_x(x0), first_y(y0), first_x(x1) - first_x(x0), first_y(y1) - first_y(y0)};
  }

  // Scales the frame into window rectangle `rect`: its corner at `out`, `pitch` words a row.
  void scale_into(const Pixels& frame, const SDL_Rect& rect, std::uint32_t* out, std::ptrdiff_t pitch) const {
    for (int dy = 0; dy < rect.h; ++dy, out += pitch) {
      const std::uint32_t* source =
          frame.data() + static_cast<std::ptrdiff_t>(source_y_[rect.y + dy - box_.y]) * raster_width;
      for (int dx = 0; dx < rect.w; ++dx) out[dx] = source[source_x_[rect.x + dx - box_.x]];
    }
  }

  // Scales the frame's columns [x0, x1) and rows [y0, y1) into the surface; the window rectangle they cover.
  SDL_Rect scale_block(const Pixels& frame, int x0, int y0, int x1, int y1) {
    const SDL_Rect rect = block_rect(x0, y0, x1, y1);
    auto* corner = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                    static_cast<std::ptrdiff_t>(rect.y) * surface_->pitch) +
                   rect.x;
    scale_into(frame, rect, corner, surface_->pitch / 4);
    return rect;
  }

  // The runs of changed cells along each text row: `block` is given each one's frame columns and rows.
  template <typename Block>
  void changed_runs(Block block) const {
    for (int row = 0; row < console::text_rows; ++row) {
      const auto* flags = changed_.data() + row * console::text_cols;
      for (int col = 0; col < console::text_cols;) {
        if (!flags[col]) {
          ++col;
          continue;
        }
        int end = col + 1;
        while (end < console::text_cols && flags[end]) ++end;
        block(col * console::glyph_width, row * console::glyph_height, end * console::glyph_width,
              (row + 1) * console::glyph_height);
        col = end;
      }
    }
  }

  void draw_on_surface(const Pixels& frame) {
    if (!surface_usable()) return;
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
    if (whole_) {
      whole_ = false;
      fit(surface_->w, surface_->h);
      SDL_FillRect(surface_, nullptr, 0);
      scale_block(frame, 0, 0, raster_width, raster_height);
      if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
      SDL_UpdateWindowSurface(window_);
      return;
    }
    std::vector<SDL_Rect> rects;
    changed_runs([&](int x0, int y0, int x1, int y1) { rects.push_back(scale_block(frame, x0, y0, x1, y1)); });
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }

  // On X11 each block is scaled into `strip_` and sent; the whole picture a text row at a time.
  void draw_on_x11(const Pixels& frame) {
    auto put = [&](int x0, int y0, int x1, int y1) {
      const SDL_Rect rect = block_rect(x0, y0, x1, y1);
      strip_.resize(static_cast<std::size_t>(std::max(rect.w, 0)) * static_cast<std::size_t>(std::max(rect.h, 0)));
      scale_into(frame, rect, strip_.data(), rect.w);
      x11_->put(strip_.data(), rect);
    };
    if (whole_) {
      whole_ = false;
      const Size out = output_size();
      fit(out.w, out.h);
      x11_->clear(out.w, out.h);
      for (int row = 0; row < console::text_rows; ++row)
        put(0, row * console::glyph_height, raster_width, (row + 1) * console::glyph_height);
    } else {
      changed_runs(put);
    }
    x11_->flush();
  }

  bool block_changed(int left, int top) const {
    for (int y = top; y < top + console::glyph_height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * raster_width + static_cast<std::size_t>(left);
      if (!std::equal(pixels_->begin() + at, pixels_->begin() + at + console::glyph_width, shown_->begin() + at)) {
        return true;
      }
    }
    return false;
  }

  Session& session_;
  std::unique_ptr<Pixels> pixels_;  // the frame being drawn
  std::unique_ptr<Pixels> shown_;   // the frame the window shows
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // none: the window's surface is drawn on directly
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;        // owned by the window
  std::unique_ptr<X11Updates> x11_;       // on X11: the window drawn through Xlib, with no surface
  std::vector<std::uint32_t> strip_;      // on X11: the block being sent, scaled
  Box box_;                               // where the picture lies on the surface
  std::vector<int> source_x_, source_y_;  // for each column and row of the box, the raster's
  std::unique_ptr<Speaker> speaker_;      // none when muted
  std::array<bool, console::text_rows * console::text_cols> changed_{};  // cells that differ from the last frame
  // The text screen being drawn, and the one the window shows (while drawn_text_).
  std::unique_ptr<TextScreen> screen_ = std::make_unique<TextScreen>(), drawn_screen_ = std::make_unique<TextScreen>();
  bool drawn_text_ = false;
  std::optional<std::string> program_;  // the name of the program file the title shows; none: read it again
  std::string title_;
  bool dirty_ = true;
  bool whole_ = true;  // the window needs the whole picture again
  bool blinking_ = false;
  Steady::time_point blink_change_{};
  bool text_follows_key_ = false;
  Mouse mouse_;
  bool system_pointer_hidden_ = false;
  std::optional<FullScreen> full_screen_;  // once the window is open
};

// Every event SDL takes from the display is word from the server: while events keep coming (a manager's drag,
// a resize storm) the server answers, although SDL's pump may not return until they stop. The window system's
// own events that full screen does not read stay out of the queue: in a storm they would fill it, and the keys
// behind them would be lost.
int on_event(void* watchdog, SDL_Event* event) {
  // The link thread's events and the audio thread's are no word from the display (and come from other threads).
  const bool from_display =
      event->type < SDL_USEREVENT && event->type != SDL_AUDIODEVICEADDED && event->type != SDL_AUDIODEVICEREMOVED;
  if (from_display) static_cast<DisplayWatchdog*>(watchdog)->display_answered();
  return event->type != SDL_SYSWMEVENT || FullScreen::reads(*event->syswm.msg) ? 1 : 0;
}

// SDL falls back to drivers that show nothing (offscreen, dummy); those count only when asked for by name.
bool shows_a_window() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return !invisible || (asked != nullptr && std::strcmp(asked, driver) == 0);
}

// Before SDL's video starts: the window's class (X11 WM_CLASS, Wayland app id) that matches the desktop
// entries, unless the user set one, and drawing into the window system's own buffer, never through OpenGL.
void prepare_video() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  setenv("SDL_VIDEO_X11_WMCLASS", app_id, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", app_id, 0);
}

}  // namespace

bool probe() { return SDL_Init(SDL_INIT_VIDEO) == 0 && shows_a_window(); }

HostEnd run(Session& session) {
  prepare_video();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return HostEnd{false, 0};
  ignore_vanished_window_errors();
  if (!shows_a_window() || pipe2(wake_pipe, O_CLOEXEC) != 0) {
    SDL_Quit();
    return HostEnd{false, 0};
  }
  // Watches to the end, SDL_Quit included: closing the window talks to the display too.
  DisplayWatchdog watchdog(session.program, display_silence_limit);
  watchdog.display_work_begins();
  SDL_SetEventFilter(on_event, &watchdog);
  HostEnd end;
  {
    Window window(session);
    const Uint32 user_type = SDL_RegisterEvents(1);
    if (!window.open() || user_type == static_cast<Uint32>(-1)) {
      end.started = false;
    } else {
      std::array<struct sigaction, stop_signals.size()> previous{};
      struct sigaction action {};
      action.sa_handler = on_signal;
      action.sa_flags = SA_RESTART;
      sigemptyset(&action.sa_mask);
      for (std::size_t i = 0; i < stop_signals.size(); ++i) sigaction(stop_signals[i], &action, &previous[i]);
      if (const int display = window.display_connection(); display >= 0) {
        end.signal = window.run_on(display, watchdog);
      } else {
        std::atomic<bool> frame_pending{false};
        std::thread reader(link_thread, std::ref(session), user_type, std::ref(frame_pending));
        end.signal = window.run(user_type, frame_pending, watchdog);
        const unsigned char done = 0;
        [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &done, 1);
        reader.join();
      }
      for (std::size_t i = 0; i < stop_signals.size(); ++i) sigaction(stop_signals[i], &previous[i], nullptr);
    }
  }
  close(wake_pipe[0]);
  close(wake_pipe[1]);
  wake_pipe[0] = wake_pipe[1] = -1;
  SDL_SetEventFilter(nullptr, nullptr);
  SDL_Quit();
  return end;
}

}  // namespace host::sdl

#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "host/host_link.h"
#include "host/raster.h"
#include "host/sdl/keys.h"
#include "host/sdl/letterbox.h"
#include "host/sdl/speaker.h"

namespace host::sdl {

namespace {

using Steady = std::chrono::steady_clock;

constexpr int default_width = 960;
constexpr int default_height = 720;

// User event codes sent by the link thread.
enum Code : Sint32 { frame = 1, tone, program_gone, stop_signal };

int wake_pipe[2] = {-1, -1};

void on_signal(int signo) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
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
    }
  }
}

class Window {
 public:
  explicit Window(Session& session) : session_(session), pixels_(std::make_unique<Pixels>()) {}
  ~Window() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }

  bool open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    window_ = SDL_CreateWindow("VESK Tutorial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, default_width,
                               default_height, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, raster_width,
                                 raster_height);
    if (texture_ == nullptr) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_StartTextInput();
    return true;
  }

  // Runs the event loop; returns the signal that stopped it, or 0 when the program is gone.
  int run(Uint32 user_type, std::atomic<bool>& frame_pending) {
    draw();
    for (;;) {
      SDL_Event event;
      bool got = false;
      std::optional<Steady::time_point> deadline;
      if (blinking_) deadline = blink_change_;
      if (speaker_.pause_when_silent()) {
        const Steady::time_point check = Steady::now() + std::chrono::milliseconds(250);
        if (!deadline || check < *deadline) deadline = check;
      }
      if (deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Steady::now()).count();
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(left, 0))) != 0;
      } else {
        got = SDL_WaitEvent(&event) != 0;
      }
      while (got) {
        if (event.type == user_type) {
          if (event.user.code == frame) {
            frame_pending = false;
            dirty_ = true;
          } else if (event.user.code == tone) {
            speaker_.play(static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1)),
                          static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data2)));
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
      if (blinking_ && Steady::now() >= blink_change_) dirty_ = true;
      if (dirty_) draw();
    }
  }

 private:
  using Pixels = std::array<std::uint32_t, raster_pixels>;

  void send(const console::InputEvent& event) { send_event(session_.socket, event); }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        send(console::InputEvent{console::InputEvent::Kind::quit, 0, 0, 0, 0, 0});
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED) {
          dirty_ = true;
        }
        break;
      case SDL_KEYDOWN:
        if (auto key = translate_key(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod)) {
          send(*key);
          text_follows_key_ = false;  // its text input, if any, is already sent
        } else {
          text_follows_key_ = true;
        }
        break;
      case SDL_TEXTINPUT:
        if (text_follows_key_) {
          for (const char* c = event.text.text; *c != '\0'; ++c) {
            if (auto key = translate_text(*c)) send(*key);
          }
        }
        text_follows_key_ = false;
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        send_pointer();
        break;
      default:
        break;
    }
  }

  void send_pointer() {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    const Uint32 state = SDL_GetMouseState(&wx, &wy);
    SDL_GetWindowSize(window_, &ww, &wh);
    const PointerPosition at = pointer_at(letterbox(ww, wh), wx, wy);
    const auto buttons =
        static_cast<std::uint8_t>(((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0));
    const console::InputEvent event{console::InputEvent::Kind::mouse, 0, 0, buttons, static_cast<std::uint16_t>(at.x),
                                    static_cast<std::uint16_t>(at.y)};
    if (event.x == pointer_.x && event.y == pointer_.y && event.buttons == pointer_.buttons) return;
    pointer_ = event;
    send(event);
  }

  void draw() {
    dirty_ = false;
    const Steady::time_point now = Steady::now();
    render(session_.vm, blink_phase(now), *pixels_);
    blinking_ = blink_matters(session_.vm);
    blink_change_ = next_blink_change(now);
    SDL_UpdateTexture(texture_, nullptr, pixels_->data(), raster_width * static_cast<int>(sizeof(std::uint32_t)));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Box box = letterbox(w, h);
    const SDL_Rect target{box.x, box.y, box.w, box.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  Session& session_;
  std::unique_ptr<Pixels> pixels_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Speaker speaker_;
  bool dirty_ = true;
  bool blinking_ = false;
  Steady::time_point blink_change_{};
  bool text_follows_key_ = false;
  console::InputEvent pointer_{console::InputEvent::Kind::mouse, 0, 0, 0xFF, 0, 0};
};

// SDL falls back to drivers that show nothing (offscreen, dummy); those count only when asked for by name.
bool shows_a_window() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return !invisible || (asked != nullptr && std::strcmp(asked, driver) == 0);
}

}  // namespace

bool available() {
  const pid_t probe = fork();
  if (probe < 0) return false;
  if (probe == 0) {
    const int null = open("/dev/null", O_WRONLY);  // the drivers' complaints while probing are not the user's business
    if (null >= 0) dup2(null, STDERR_FILENO);
    _exit(SDL_Init(SDL_INIT_VIDEO) == 0 && shows_a_window() ? 0 : 1);
  }
  int status = 0;
  while (waitpid(probe, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HostEnd run(Session& session) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return HostEnd{false, 0};
  if (!shows_a_window() || pipe2(wake_pipe, O_CLOEXEC) != 0) {
    SDL_Quit();
    return HostEnd{false, 0};
  }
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
      std::atomic<bool> frame_pending{false};
      std::thread reader(link_thread, std::ref(session), user_type, std::ref(frame_pending));
      end.signal = window.run(user_type, frame_pending);
      const unsigned char done = 0;
      [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &done, 1);
      reader.join();
      for (std::size_t i = 0; i < stop_signals.size(); ++i) sigaction(stop_signals[i], &previous[i], nullptr);
    }
  }
  close(wake_pipe[0]);
  close(wake_pipe[1]);
  wake_pipe[0] = wake_pipe[1] = -1;
  SDL_Quit();
  return end;
}

}  // namespace host::sdl

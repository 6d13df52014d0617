// The tutorial under the window host on an X display (Xvfb), measured from outside:
//   idle     CPU time and wake-ups of every thread of host and program over 10 s at the same
//            places as the terminal benchmark, with the sound on (into a null sink);
//   latency  from a key event (XTest, flushed to the server) to the window's next drawing
//            (XDamage: the frame the host presented), Down and Up in the sensor browser;
//   memory   peak resident size of the window host.
// Keys go in through XTest, so the window gets them as from a keyboard.
//
// Usage: window_host [idle|latency ...]  (DISPLAY must name the X server; all when none is named)
//        window_host hold   (stays 60 s at the SIGN request, or idle place VESK_BENCH_PLACE (0-3), for a profiler)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <filesystem>
#include <set>

#include "bench_support.h"

namespace {

using namespace bench;

// A sound server of our own with a sink that plays nothing at the pace of a sound card (this
// machine has none), so that the window's audio threads are measured as on a desktop. Without
// the server program, SDL's dummy sound driver stands in.
class SoundServer {
 public:
  SoundServer() {
    char name[] = "/tmp/vesk-bench-sound-XXXXXX";
    if (access("/usr/bin/pulseaudio", X_OK) != 0 || mkdtemp(name) == nullptr) return;
    dir_ = name;
    const std::string socket = dir_ + "/native";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("HOME", dir_.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string native = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
      execl("/usr/bin/pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
            "--load=module-null-sink", ("--load=" + native).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 50 && access(socket.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (access(socket.c_str(), F_OK) == 0) address_ = "unix:" + socket;
  }
  ~SoundServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // What the window host's environment needs to play into it.
  std::vector<std::pair<std::string, std::string>> environment() const {
    if (address_.empty()) return {{"SDL_AUDIODRIVER", "dummy"}};
    return {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", address_}};
  }
  const char* kind() const { return address_.empty() ? "SDL's dummy sound driver" : "a sound server's null sink"; }

 private:
  std::string dir_, address_;
  pid_t pid_ = -1;
};

std::vector<std::pair<std::string, std::string>> window_env;  // set in main, with the sound server's

class XDisplay {
 public:
  XDisplay() : dpy_(XOpenDisplay(nullptr)) {
    // A window that goes away while it is looked at (another program's) is no reason to stop.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    int event = 0, error = 0;
    if (dpy_ != nullptr && XDamageQueryExtension(dpy_, &event, &error)) damage_event_ = event;
  }
  ~XDisplay() {
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
  }
  bool ok() const { return dpy_ != nullptr && damage_event_ >= 0; }

  // The top-level window of process `pid` (its _NET_WM_PID), once it is mapped.
  Window window_of(pid_t pid, double timeout_ms) {
    const Atom wm_pid = XInternAtom(dpy_, "_NET_WM_PID", False);
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(static_cast<long long>(timeout_ms));
    while (Steady::now() < end) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
      Window found = 0;
      for (unsigned i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XWindowAttributes attributes{};
        if (XGetWindowProperty(dpy_, children[i], wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data != nullptr && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
            XGetWindowAttributes(dpy_, children[i], &attributes) && attributes.map_state == IsViewable) {
          found = children[i];
        }
        if (data != nullptr) XFree(data);
      }
      if (children != nullptr) XFree(children);
      if (found != 0) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  void watch(Window window) {
    window_ = window;
    damage_ = XDamageCreate(dpy_, window, XDamageReportNonEmpty);
    XSetInputFocus(dpy_, window, RevertToParent, CurrentTime);
    XSync(dpy_, False);
  }

  void press(const Key& key) {
    KeySym sym = NoSymbol;
    if (key.pad) {
      sym = XK_KP_0 + (key.terminal[0] - '0');
    } else if (key.terminal == "\r") {
      sym = XK_Return;
    } else if (key.terminal == " ") {
      sym = XK_space;
    } else if (key.terminal == "\x1b") {
      sym = XK_Escape;
    } else if (key.terminal == "\x1b[B") {
      sym = XK_Down;
    } else if (key.terminal == "\x1b[A") {
      sym = XK_Up;
    } else if (key.terminal == "\x1b[21~") {
      sym = XK_F10;
    } else if (key.terminal.size() == 1) {
      sym = static_cast<KeySym>(static_cast<unsigned char>(key.terminal[0]));
    }
    const KeyCode code = XKeysymToKeycode(dpy_, sym);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    XFlush(dpy_);
  }

  // Forgets drawings reported so far.
  void settle() {
    XSync(dpy_, False);
    while (XPending(dpy_)) {
      XEvent event;
      XNextEvent(dpy_, &event);
    }
    XDamageSubtract(dpy_, damage_, None, None);
    XSync(dpy_, False);
  }

  // Waits for the next drawing in the window; its arrival time, or nullopt after `timeout_ms`.
  std::optional<Steady::time_point> next_drawing(double timeout_ms) {
    const Steady::time_point end = Steady::now() + std::chrono::microseconds(static_cast<long long>(timeout_ms * 1000));
    const int fd = ConnectionNumber(dpy_);
    while (Steady::now() < end) {
      while (XPending(dpy_)) {
        XEvent event;
        XNextEvent(dpy_, &event);
        if (event.type == damage_event_ + XDamageNotify) {
          const Steady::time_point at = Steady::now();
          XDamageSubtract(dpy_, damage_, None, None);
          return at;
        }
      }
      pollfd watched{fd, POLLIN, 0};
      poll(&watched, 1, 1);
    }
    return std::nullopt;
  }

 private:
  ::Display* dpy_;
  int damage_event_ = -1;
  Window window_ = 0;
  Damage damage_ = 0;
};

// The program under the window host, its window found and watched.
bool open_window(XDisplay& display, Hosted& run) {
  const Window window = display.window_of(run.host, 10000);
  if (window == 0) {
    std::printf("window_host: no window of the host appeared\n");
    return false;
  }
  display.watch(window);
  run.typist = [&display](const Key& key) { display.press(key); };
  return true;
}

long host_peak_kb = 0;
std::size_t threads = 0;  // the most threads host and program had together

// The speaker's device plays 4096 samples at 48 kHz a buffer: the wake-ups a second a sounding device needs.
constexpr double audio_buffers_a_second = 48000.0 / 4096;

void idle(XDisplay& display, int repeats) {
  const std::vector<IdlePlace> places = idle_places();
  IdleCost title_with_sound;
  for (const IdlePlace& place : places) {
    const Road road = plan_road(place.keys);
    Hosted run(built_program("vesktut"), window_env);
    if (!open_window(display, run) || !run.follow(road, 0, road.keys.size())) {
      std::printf("window, %s: could not get there\n", place.name);
      continue;
    }
    run.pump(2000);
    std::printf("idle, window, %s:\n", place.name);
    const std::vector<IdleCost> runs = measure_idle_repeats(run, repeats);
    host_peak_kb = std::max(host_peak_kb, status_kb(run.host, "VmHWM"));
    threads = std::max(threads, thread_tallies(run.host).size());
    const IdleCost cost = idle_result("idle, window, ", place, runs);
    if (&place == &places.front()) title_with_sound = cost;
  }
  // The title once more with the sound off: the window host's own share there.
  std::vector<std::pair<std::string, std::string>> muted = window_env;
  for (auto& [name, value] : muted)
    if (name == "VESK_MUTE") value = "1";
  const IdlePlace& title = places.front();
  Hosted run(built_program("vesktut"), muted);
  if (!open_window(display, run)) return;
  run.pump(2000);
  std::printf("idle, window, muted, %s:\n", title.name);
  const IdleCost quiet = idle_result("idle, window, muted, ", title, measure_idle_repeats(run, repeats));
  // What the beep adds: the device, open while the title beeps, needs a wake-up for each buffer it plays.
  char limit[64];
  std::snprintf(limit, sizeof limit, "the buffers it plays, %.1f /s", audio_buffers_a_second);
  const double beep = title_with_sound.wakeups - quiet.wakeups;
  result_line("idle, window, the beep's wake-ups at the title (sound on less muted)", limit, beep, "/s",
              title_with_sound.wakeups > 0 && beep <= audio_buffers_a_second);
  waking_floor_result("idle, window, muted, ", title, quiet);
}

void latency(XDisplay& display) {
  const Road road = plan_road(to_sensor_browser());
  Hosted run(built_program("vesktut"), window_env);
  if (!open_window(display, run) || !run.follow(road, 0, road.keys.size())) return;
  run.pump(1000);
  std::vector<double> times;
  int missed = 0;
  for (int i = 0; i < 200; ++i) {
    display.settle();
    const std::uint32_t changes = run.video()->changes.load();
    const Steady::time_point sent = Steady::now();
    display.press(i % 2 == 0 ? down : up);
    const std::optional<Steady::time_point> drawn = display.next_drawing(500);
    if (!drawn || run.video()->changes.load() == changes) {
      ++missed;
      continue;
    }
    times.push_back(ms_between(sent, *drawn));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  host_peak_kb = std::max(host_peak_kb, status_kb(run.host, "VmHWM"));
  std::printf("window latency: %zu keys (%d without a drawing), median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n",
              times.size(), missed, median(times), percentile(times, 0.99), percentile(times, 1.0));
  report_line("latency, key event to presented frame (window), 99th percentile",
              std::to_string(percentile(times, 0.99)).substr(0, 5) + " ms");
  result_line("latency, key event to presented frame (window)", "16.7 ms (one frame at 60 Hz)", median(times), "ms",
              !times.empty() && median(times) < 1000.0 / 60);
}

// Goes to idle place `place` (0-based, as the idle figures list them) and stays there for `seconds`,
// for a profiler to look at (prints the ids).
void hold(XDisplay& display, std::size_t place, double seconds) {
  const Road road = plan_road(idle_places().at(place).keys);
  Hosted run(built_program("vesktut"), window_env);
  if (!open_window(display, run) || !run.follow(road, 0, road.keys.size())) return;
  std::printf("host %d program %d\n", run.host, run.program());
  std::fflush(stdout);
  run.pump(seconds * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  if (access(built_program("vesktut").c_str(), X_OK) != 0) {
    std::printf("window_host: %s not built, nothing measured\n", built_program("vesktut").c_str());
    return 0;
  }
  XDisplay display;
  if (!display.ok()) {
    std::printf("window_host: no X display with the DAMAGE extension (DISPLAY=%s), nothing measured\n",
                std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 0;
  }
  SoundServer sound;
  window_env = {{"VESK_DISPLAY", "sdl"}, {"VESK_MUTE", ""}};
  for (const auto& setting : sound.environment()) window_env.push_back(setting);
  std::printf("window_host: sound on, into %s\n", sound.kind());
  int repeats = 3;
  if (const char* n = std::getenv("VESK_BENCH_REPEATS")) repeats = std::max(1, std::atoi(n));
  std::set<std::string> wanted(argv + 1, argv + argc);
  auto want = [&](const char* name) { return wanted.empty() || wanted.count(name) != 0; };
  if (wanted.count("hold")) {
    const char* place = std::getenv("VESK_BENCH_PLACE");
    hold(display, place ? std::strtoul(place, nullptr, 10) : 3, 60);
    return 0;
  }
  if (want("latency")) latency(display);
  if (want("idle")) idle(display, repeats);
  result_line("memory, window host peak RSS", "15 MB", megabytes(host_peak_kb), "MB",
              host_peak_kb > 0 && megabytes(host_peak_kb) < 15);
  report_line("threads, window host and program at the idle places (most)", std::to_string(threads));
  return 0;
}

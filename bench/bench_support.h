// What the benchmarks share: a program started under a display host in a
// pseudo-terminal, the host's video memory mapped for reading, a small model of
// the terminal fed with what the host writes, CPU time and peak memory from
// /proc, and roads of keys with the screen each key is typed at (worked out on
// the scripted device, so a benchmark types only when the real program is there).
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/video_memory.h"
#include "support/scripted_device.h"
#include "support/terminal_screen.h"
#include "support/walk/walk.h"

namespace bench {

using Steady = std::chrono::steady_clock;

inline double ms_between(Steady::time_point a, Steady::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A benchmark program beside this one: <build>/bench/<name>.
inline std::string bench_program(const char* name) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string exe(self, n > 0 ? static_cast<std::size_t>(n) : 0);
  return exe.substr(0, exe.rfind('/') + 1) + name;
}

// The program beside this benchmark's build folder: <build>/bin/<name>.
inline std::string built_program(const char* name) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string exe(self, n > 0 ? static_cast<std::size_t>(n) : 0);
  return exe.substr(0, exe.rfind('/') + 1) + "../bin/" + name;
}

// ---------------------------------------------------------------- /proc

inline std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Nanoseconds the process's threads have run (schedstat: far finer than clock ticks).
inline long long cpu_ns(pid_t pid) {
  long long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::istringstream in(read_text(tasks + "/" + entry->d_name + "/schedstat"));
    long long ns = 0;
    if (in >> ns) total += ns;
  }
  closedir(dir);
  return total;
}

inline std::vector<pid_t> children_of(pid_t pid) {
  std::vector<pid_t> out;
  std::istringstream in(read_text("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  for (pid_t child; in >> child;) out.push_back(child);
  return out;
}

// The process and all its descendants.
inline std::vector<pid_t> family(pid_t pid) {
  std::vector<pid_t> out{pid};
  for (std::size_t i = 0; i < out.size(); ++i)
    for (pid_t child : children_of(out[i])) out.push_back(child);
  return out;
}

inline long long family_cpu_ns(pid_t pid) {
  long long total = 0;
  for (pid_t p : family(pid)) total += cpu_ns(p);
  return total;
}

// A line's number from /proc/<pid>/status (kB for VmHWM, VmRSS); -1 when absent.
inline long status_kb(pid_t pid, const char* field) {
  std::istringstream in(read_text("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field, 0) == 0 && line.size() > std::strlen(field) && line[std::strlen(field)] == ':')
      return std::atol(line.c_str() + std::strlen(field) + 1);
  }
  return -1;
}

inline std::string comm(pid_t pid) {
  std::string name = read_text("/proc/" + std::to_string(pid) + "/comm");
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// ---------------------------------------------------------------- idle cost, thread by thread

// One thread's running time and its voluntary context switches: each time it went to sleep, a wake-up to
// come. A switch forced on it (another thread's turn on a busy machine) is no wake-up and is not counted.
struct ThreadTally {
  std::string name;  // "process/thread"
  long long cpu_ns = 0;
  long long switches = 0;
};

inline long long task_switches(const std::string& task) {
  long long total = 0;
  std::istringstream in(read_text(task + "/status"));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atoll(line.c_str() + line.find(':') + 1);
  return total;
}

// Every thread of `root` and of its descendants, by thread id.
inline std::map<pid_t, ThreadTally> thread_tallies(pid_t root) {
  std::map<pid_t, ThreadTally> out;
  for (pid_t p : family(root)) {
    const std::string tasks = "/proc/" + std::to_string(p) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) continue;
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const std::string task = tasks + "/" + entry->d_name;
      ThreadTally t;
      std::string name = read_text(task + "/comm");
      while (!name.empty() && name.back() == '\n') name.pop_back();
      t.name = comm(p) + "/" + name;
      std::istringstream in(read_text(task + "/schedstat"));
      in >> t.cpu_ns;
      t.switches = task_switches(task);
      out[static_cast<pid_t>(std::atoi(entry->d_name))] = t;
    }
    closedir(dir);
  }
  return out;
}

struct IdleCost {
  double percent = 0;  // of one core
  double wakeups = 0;  // a second, all threads together
};

// Lets `seconds` pass through `pump` and measures what `root` and its descendants cost
// meanwhile; prints each thread that ran, with its share and its wake-ups a second.
inline IdleCost measure_idle(pid_t root, const std::function<void(double)>& pump, double seconds) {
  const std::map<pid_t, ThreadTally> before = thread_tallies(root);
  const Steady::time_point from = Steady::now();
  // Sampled every 100 ms, so that a thread that ends meanwhile counts up to its last sample.
  std::map<pid_t, ThreadTally> after = before;
  for (double left = seconds * 1000; left > 0; left -= 100) {
    pump(std::min(left, 100.0));
    for (const auto& [tid, tally] : thread_tallies(root)) after[tid] = tally;
  }
  const double wall = std::chrono::duration<double>(Steady::now() - from).count();
  IdleCost cost;
  std::string threads;
  for (const auto& [tid, now] : after) {
    const auto old = before.find(tid);
    const long long ns = now.cpu_ns - (old == before.end() ? 0 : old->second.cpu_ns);
    const long long wakes = now.switches - (old == before.end() ? 0 : old->second.switches);
    cost.percent += 100.0 * static_cast<double>(ns) / 1e9 / wall;
    cost.wakeups += static_cast<double>(wakes) / wall;
    if (wakes == 0 && ns == 0) continue;
    char line[160];
    std::snprintf(line, sizeof line, " %s %.4f %% %.1f/s;", now.name.c_str(),
                  100.0 * static_cast<double>(ns) / 1e9 / wall, static_cast<double>(wakes) / wall);
    threads += line;
  }
  std::printf("  %.1f s: %.4f %% of a core, %.1f wake-ups/s:%s\n", wall, cost.percent, cost.wakeups, threads.c_str());
  return cost;
}

// Measures a bare process of the benchmark's own (and its children) for 10 s once it has run for
// `settle_ms`, as the tutorial is measured, then ends it.
inline IdleCost measure_bare(pid_t process, int settle_ms, const char* what) {
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  std::printf("%s:\n", what);
  const IdleCost cost = measure_idle(
      process, [](double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }, 10);
  kill(process, SIGKILL);
  waitpid(process, nullptr, 0);
  return cost;
}

// What a wake-up costs on this machine by itself: a process that does nothing but sleep for a
// second at a time, measured like the tutorial. Prints its line and returns the microseconds a
// wake-up takes, 0 when it could not be measured.
inline double wake_up_floor_us() {
  const pid_t sleeper = fork();
  if (sleeper < 0) return 0;
  if (sleeper == 0) {
    for (;;) poll(nullptr, 0, 1000);
  }
  const IdleCost cost = measure_bare(sleeper, 1500, "floor, a process that only sleeps a second at a time");
  return cost.wakeups > 0 ? cost.percent / 100 * 1e6 / cost.wakeups : 0;
}

// A bare process that wakes `hz` times a second on a timer and does nothing else, measured like
// the tutorial: the floor of a place that wakes as often. Prints its line; returns the cost.
inline IdleCost waking_floor(double hz) {
  if (hz <= 0) return {};
  const pid_t waker = fork();
  if (waker < 0) return {};
  if (waker == 0) {
    const long period_ns = static_cast<long>(1e9 / hz);
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    for (;;) {
      due.tv_nsec += period_ns;
      due.tv_sec += due.tv_nsec / 1000000000;
      due.tv_nsec %= 1000000000;
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    }
  }
  char what[96];
  std::snprintf(what, sizeof what, "floor, a process that only wakes %.2f times a second", hz);
  return measure_bare(waker, 1500, what);
}

// What a clock tick costs at the least when a program and a host share the work: two processes
// that do only what the tick needs between them. One wakes at every whole second and sends the
// host link's 12-byte message; the other waits for it on four files, as the terminal host does,
// takes it and writes a backspace and a digit to a terminal. Prints its line; returns the cost.
inline IdleCost clock_tick_floor() {
  const pid_t receiver = fork();
  if (receiver < 0) return {};
  if (receiver == 0) {
    int link[2];
    int master = -1;  // nobody reads it: a few bytes a second fit its buffer for far longer than we measure
    int terminal = -1;
    int stderr_pipe[2];
    int signal_pipe[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, link) != 0 ||
        openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0 || pipe(stderr_pipe) != 0 || pipe(signal_pipe) != 0)
      _exit(1);
    if (fork() == 0) {
      close(link[0]);
      const char message[12] = {1};
      for (;;) {
        const auto into_second = std::chrono::system_clock::now().time_since_epoch() % std::chrono::seconds(1);
        poll(nullptr, 0,
             1000 - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(into_second).count()));
        if (send(link[1], message, sizeof message, MSG_NOSIGNAL) < 0) _exit(0);  // the receiver is gone
      }
    }
    close(link[1]);
    pollfd waits[4] = {
        {terminal, POLLIN, 0}, {link[0], POLLIN, 0}, {stderr_pipe[0], POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
    char message[12];
    for (;;) {
      poll(waits, 4, -1);
      if (recv(link[0], message, sizeof message, MSG_DONTWAIT) <= 0) _exit(1);
      if (write(terminal, "\b5", 2) != 2) _exit(1);
    }
  }
  return measure_bare(receiver, 2500,
                      "floor of a clock tick, a bare sender and a bare receiver that writes to a terminal");
}

// The host's video memory, found among its open files and mapped read-only.
inline const console::VideoMemory* map_host_video(pid_t host) {
  const std::string fds = "/proc/" + std::to_string(host) + "/fd";
  DIR* dir = opendir(fds.c_str());
  if (dir == nullptr) return nullptr;
  const console::VideoMemory* vm = nullptr;
  while (dirent* entry = readdir(dir)) {
    char target[256] = {};
    const std::string path = fds + "/" + entry->d_name;
    if (readlink(path.c_str(), target, sizeof target - 1) <= 0 || std::strstr(target, "memfd:vesk-video") == nullptr)
      continue;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    void* at = mmap(nullptr, sizeof(console::VideoMemory), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (at != MAP_FAILED) vm = static_cast<const console::VideoMemory*>(at);
    break;
  }
  closedir(dir);
  return vm;
}

// ---------------------------------------------------------------- the terminal

// What a terminal shows after the host's output.
using TerminalModel = testing_support::TerminalScreen;

// ---------------------------------------------------------------- screens and roads

// One screen as the programs left it in video memory.
struct Screen {
  console::ScreenMode mode = console::ScreenMode::text;
  std::array<std::uint8_t, 16> palette{};
  std::array<std::array<console::Cell, console::text_cols>, console::text_rows> cells{};

  static Screen of(const console::VideoMemory& vm) {
    Screen s;
    s.mode = vm.mode;
    std::copy(std::begin(vm.palette), std::end(vm.palette), s.palette.begin());
    for (int r = 0; r < console::text_rows; ++r)
      for (int c = 0; c < console::text_cols; ++c) s.cells[r][c] = vm.cells[r][c];
    return s;
  }
  bool row_equals(const Screen& other, int row) const {
    return mode == other.mode && palette == other.palette && cells[row] == other.cells[row];
  }
  bool row_text_equals(const console::VideoMemory& vm, int row) const {
    if (vm.mode != mode) return false;
    for (int c = 0; c < console::text_cols; ++c)
      if (vm.cells[row][c].code != cells[row][c].code) return false;
    return true;
  }
  // What the terminal shows in a cell: its character, or "" where it depends on the blink phase
  // or is a picture (mode 9 blocks).
  std::string expected_glyph(int row, int col) const {
    const console::Cell& cell = cells[row][col];
    const bool printed = cell.code != ' ' && cell.code != 0;
    if (mode == console::ScreenMode::graphics) return printed ? console::cp437_to_utf8(cell.code) : "";
    if (cell.blink) return "";
    if (!printed || console::ega_rgb(palette[cell.fg & 15] & 63) == console::ega_rgb(palette[cell.bg & 15] & 63))
      return " ";
    return console::cp437_to_utf8(cell.code);
  }
  // The terminal shows this screen (the rows in `rows`; all when empty).
  bool shown_by(const TerminalModel& term, const std::vector<int>& rows = {}) const {
    auto check = [&](int r) {
      for (int c = 0; c < console::text_cols; ++c) {
        const std::string want = expected_glyph(r, c);
        if (!want.empty() && term.at(r, c) != want) return false;
      }
      return true;
    };
    if (rows.empty()) {
      for (int r = 0; r < console::text_rows; ++r)
        if (!check(r)) return false;
      return true;
    }
    return std::all_of(rows.begin(), rows.end(), check);
  }
};

// A key as the pseudo-terminal receives it and as the scripted device gives it.
struct Key {
  std::string terminal;  // bytes written into the pseudo-terminal
  std::string dos;       // the scripted device's key ("" when `pad`)
  bool pad = false;      // a numeric keypad key
};

inline Key typed(char c) { return Key{std::string(1, c), std::string(1, c), false}; }
inline Key pad_key(char digit) { return Key{std::string(1, digit), "", true}; }
inline const Key enter{"\r", "\r", false};
inline const Key space{" ", " ", false};
inline const Key down{"\x1b[B", std::string("\0\x50", 2), false};
inline const Key up{"\x1b[A", std::string("\0\x48", 2), false};

inline std::vector<Key> keys_of(const std::string& text) {
  std::vector<Key> out;
  for (char c : text) out.push_back(typed(c));
  return out;
}
inline std::vector<Key> pads_of(const std::string& digits) {
  std::vector<Key> out;
  for (char c : digits) out.push_back(pad_key(c));
  return out;
}
inline std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The screen at which each key of a road is typed (and the screen after the last), with the
// rows that do not depend on the clock or on how long the trainee waited.
struct Road {
  std::vector<Key> keys;
  std::vector<Screen> screens;         // keys.size() + 1
  std::vector<std::vector<int>> rows;  // the stable rows of each screen
};

namespace detail {

class RecordingDevice : public testing_support::ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  std::optional<console::InputEvent> take_event() override {
    auto event = ScriptedDevice::take_event();
    if (event) screens.push_back(Screen::of(video()));
    return event;
  }
  std::vector<Screen> screens;
};

inline std::vector<Screen> scripted_screens(const std::vector<Key>& keys, console::TimePoint start, double reading) {
  RecordingDevice device(start);
  for (const Key& k : keys) {
    device.wait(reading);
    if (k.pad)
      device.keypad(k.terminal[0]);
    else
      device.key(k.dos);
  }
  device.wait(reading);
  testing_support::walk(device, "vesktut");
  device.screens.push_back(Screen::of(device.video()));
  return device.screens;
}

}  // namespace detail

inline Road plan_road(std::vector<Key> keys) {
  const console::TimePoint now = console::wall_clock_now();
  const std::vector<Screen> a = detail::scripted_screens(keys, now, 60);
  const std::vector<Screen> b =
      detail::scripted_screens(keys, now + std::chrono::seconds(86400 + 3 * 3600 + 17 * 60), 60);
  const std::vector<Screen> c = detail::scripted_screens(keys, now, 67.3);
  Road road{std::move(keys), a, {}};
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::vector<int> rows;
    for (int r = 0; r < console::text_rows; ++r)
      if (i < b.size() && i < c.size() && a[i].row_equals(b[i], r) && a[i].row_equals(c[i], r)) rows.push_back(r);
    road.rows.push_back(rows);
  }
  return road;
}

// ---------------------------------------------------------------- a program under the terminal host

class Hosted {
 public:
  // Starts `program` under a host with the given environment additions; `terminal`: the
  // terminal host in an 80x25 pseudo-terminal (else what the environment chooses).
  Hosted(const std::string& program, const std::vector<std::pair<std::string, std::string>>& env,
         const std::vector<std::string>& arguments = {}) {
    winsize size{};
    size.ws_row = console::text_rows;
    size.ws_col = console::text_cols;
    started = Steady::now();
    host = forkpty(&master, nullptr, nullptr, &size);
    if (host == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      for (const auto& [name, value] : env) {
        if (value.empty())
          unsetenv(name.c_str());
        else
          setenv(name.c_str(), value.c_str(), 1);
      }
      std::vector<char*> args{const_cast<char*>(program.c_str())};
      for (const std::string& argument : arguments) args.push_back(const_cast<char*>(argument.c_str()));
      args.push_back(nullptr);
      execv(program.c_str(), args.data());
      _exit(127);
    }
  }
  ~Hosted() { stop(); }
  Hosted(const Hosted&) = delete;
  Hosted& operator=(const Hosted&) = delete;

  bool ok() const { return host > 0; }

  // The program under the host (the host's child; it keeps its id across chain_to).
  pid_t program() const {
    for (pid_t child : children_of(host))
      if (comm(child).rfind("vesk", 0) == 0) return child;
    return -1;
  }

  const console::VideoMemory* video() {
    if (vm == nullptr) vm = map_host_video(host);
    return vm;
  }

  // Reads what the host writes for up to `ms` (returns earlier once `done` holds after a read).
  // Every read goes to the terminal model; returns the bytes read.
  std::size_t pump(double ms, const std::function<bool()>& done = {}) {
    const Steady::time_point end = Steady::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000));
    std::size_t total = 0;
    char buffer[65536];
    for (;;) {
      const Steady::time_point now = Steady::now();
      if (now >= end) return total;
      pollfd fd{master, POLLIN, 0};
      const int left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count());
      if (poll(&fd, 1, std::min(left, 20)) > 0) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return total;
        last_output = Steady::now();
        bytes += static_cast<std::size_t>(n);
        total += static_cast<std::size_t>(n);
        terminal.feed(buffer, static_cast<std::size_t>(n));
        answer_device_attributes(std::string_view(buffer, static_cast<std::size_t>(n)));
      }
      if (done && done()) return total;
    }
  }

  // Every terminal answers the device attributes query, which the host sends last of its start-up
  // queries and waits for; the answer is a VT220's, as a plain xterm gives it. No other query is
  // answered.
  void answer_device_attributes(std::string_view output) {
    for (std::size_t at = output.find("\x1b[c"); at != std::string_view::npos; at = output.find("\x1b[c", at + 1)) {
      constexpr std::string_view vt220 = "\x1b[?62;22c";
      [[maybe_unused]] const ssize_t n = write(master, vt220.data(), vt220.size());
    }
  }

  // Types a key: into the pseudo-terminal, or through `typist` (a window's keyboard).
  void type(const Key& key) {
    if (typist) {
      typist(key);
      return;
    }
    [[maybe_unused]] const ssize_t n = write(master, key.terminal.data(), key.terminal.size());
  }
  std::function<void(const Key&)> typist;

  // Waits until the video memory shows `screen` on `rows` (text only); false after `timeout_ms`.
  bool wait_for(const Screen& screen, const std::vector<int>& rows, double timeout_ms = 30000) {
    auto there = [&] {
      const console::VideoMemory* v = video();
      return v != nullptr &&
             std::all_of(rows.begin(), rows.end(), [&](int r) { return screen.row_text_equals(*v, r); });
    };
    pump(timeout_ms, there);
    return there();
  }

  // Types the road's keys from `from` up to (not including) `to`, each at its screen.
  bool follow(const Road& road, std::size_t from, std::size_t to, double settle_ms = 200) {
    for (std::size_t i = from; i < to; ++i) {
      if (!wait_for(road.screens[i], road.rows[i])) {
        std::fprintf(stderr, "road: the screen before key %zu did not come\n", i + 1);
        return false;
      }
      pump(settle_ms);
      type(road.keys[i]);
    }
    return wait_for(road.screens[to], road.rows[to]);
  }

  void stop() {
    if (host <= 0) return;
    const Key f10{"\x1b[21~", "", false};
    type(f10);
    pump(300);
    int status = 0;
    if (waitpid(host, &status, WNOHANG) == 0) {
      kill(host, SIGTERM);
      pump(200);
      waitpid(host, &status, 0);
    }
    if (vm != nullptr) munmap(const_cast<console::VideoMemory*>(vm), sizeof(console::VideoMemory));
    close(master);
    host = -1;
  }

  pid_t host = -1;
  int master = -1;
  Steady::time_point started;
  Steady::time_point last_output{};
  std::size_t bytes = 0;
  TerminalModel terminal;

 private:
  const console::VideoMemory* vm = nullptr;
};

// `repeats` measurements of 10 s each of what `run`'s host and program cost where they stand.
inline std::vector<IdleCost> measure_idle_repeats(Hosted& run, int repeats) {
  std::vector<IdleCost> runs;
  for (int i = 0; i < repeats; ++i)
    runs.push_back(measure_idle(
        run.host, [&](double ms) { run.pump(ms); }, 10));
  return runs;
}

// The roads the benchmarks take, from the title screen.
inline std::vector<Key> to_main_menu() { return {space, enter, enter}; }
// Main menu 2: section 2 in the other program, its introduction, keypads lesson and tour, to the SIGN request.
inline std::vector<Key> to_sign_request() {
  std::vector<Key> keys = to_main_menu() + keys_of("2");
  for (int i = 0; i < 1 + 4 + 8; ++i) keys.push_back(enter);
  return keys;
}
// Main menu 1: section 1, and "s" at its offer: the sensor browser.
inline std::vector<Key> to_sensor_browser() { return to_main_menu() + std::vector<Key>{typed('1'), enter, typed('s')}; }

// The places where the idle cost is measured, with their limits (a wake-up limit below 0: reported only).
struct IdlePlace {
  const char* name;
  std::vector<Key> keys;
  double percent_limit;
  double wakeup_limit;
  double floor_limit;  // above 0: also within this many times a bare process waking as often
};

inline std::vector<IdlePlace> idle_places() {
  return {
      {"title screen (beeping, blinking)", {}, 0.05, -1, 1.5},
      {"About screen ENTER prompt (no clock, nothing blinking)", {space}, 0.02, 1, 0},
      {"section 2 ENTER prompt (clock ticking)", to_main_menu() + keys_of("2") + std::vector<Key>(5, enter), 0.03, 2,
       0},
      {"SIGN request (keypad wait, blinking text)", to_sign_request(), 0.2, -1, 0},
  };
}

// A line for the table of bench/run.sh: goal, limit, measured, pass or miss.
inline void result_line(const char* goal, const char* limit, double measured, const char* unit, bool pass) {
  std::printf("RESULT|%s|%s|%.3f %s|%s\n", goal, limit, measured, unit, pass ? "pass" : "MISS");
}
inline void report_line(const char* goal, const std::string& measured) {
  std::printf("RESULT|%s|reported|%s|-\n", goal, measured.c_str());
}

// A goal set as a ratio to a floor measured in the same run: "<measured> against <floor>, <ratio>x".
inline void ratio_line(const std::string& goal, double limit, double measured, double floor, const char* unit) {
  const double ratio = floor > 0 ? measured / floor : 0;
  std::printf("RESULT|%s|%.1fx the floor|%.3f %s, floor %.3f %s: %.2fx|%s\n", goal.c_str(), limit, measured, unit,
              floor, unit, ratio, floor > 0 && ratio <= limit ? "pass" : "MISS");
}

// The idle lines of one place: the median share of a core and the median wake-ups a second.
inline IdleCost idle_result(const std::string& prefix, const IdlePlace& place, const std::vector<IdleCost>& runs) {
  std::vector<double> percents, wakeups;
  for (const IdleCost& c : runs) {
    percents.push_back(c.percent);
    wakeups.push_back(c.wakeups);
  }
  const std::string goal = prefix + place.name;
  char limit[32];
  std::snprintf(limit, sizeof limit, "%.2f %% of a core", place.percent_limit);
  result_line(goal.c_str(), limit, median(percents), "%", !runs.empty() && median(percents) <= place.percent_limit);
  const std::string wakes = prefix + "wake-ups, " + place.name;
  if (place.wakeup_limit < 0) {
    report_line(wakes.c_str(), std::to_string(median(wakeups)).substr(0, 5) + " /s");
  } else {
    std::snprintf(limit, sizeof limit, "%.0f a second", place.wakeup_limit);
    result_line(wakes.c_str(), limit, median(wakeups), "/s", !runs.empty() && median(wakeups) <= place.wakeup_limit);
  }
  return {median(percents), median(wakeups)};
}

// The place beside a bare process that wakes as often as it did (median), measured next.
inline void waking_floor_result(const std::string& prefix, const IdlePlace& place, const IdleCost& cost) {
  if (place.floor_limit <= 0) return;
  const IdleCost floor = waking_floor(cost.wakeups);
  char goal[200];
  std::snprintf(goal, sizeof goal, "%s%s, against a bare process waking as often (%.2f /s)", prefix.c_str(), place.name,
                cost.wakeups);
  ratio_line(goal, place.floor_limit, cost.percent, floor.percent, "%");
}

// Peak resident size in MB (10^6 bytes) from a VmHWM in kB (1024 bytes).
inline double megabytes(long kb) { return static_cast<double>(kb) * 1024.0 / 1e6; }

// The value below which `share` (0-1) of the sorted values lie.
inline double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t i =
      std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
  return values[i];
}

}  // namespace bench

#include "host/sdl/display_watchdog.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>

namespace host::sdl {

namespace {

constexpr int signal_grace_ms = 1000;   // how long the host has to end after a stop signal
constexpr int program_grace_ms = 1000;  // how long the program has to end after SIGTERM
std::array<int, 2> notices = {-1, -1};  // the watch's pipe: a signal number, or 0 when the loop ended
constexpr unsigned char loop_ended = 0;

// The next byte on the pipe within `timeout_ms` (-1: no limit); -1 when none came.
int next_notice(int timeout_ms) {
  pollfd ready{notices[0], POLLIN, 0};
  int polled = 0;
  while ((polled = poll(&ready, 1, timeout_ms)) < 0 && errno == EINTR) {
  }
  unsigned char byte = 0;
  if (polled != 1 || read(notices[0], &byte, 1) != 1) return -1;
  return byte;
}

void arm(int timer, std::chrono::milliseconds after) {
  itimerspec spec{};
  spec.it_value.tv_sec = static_cast<time_t>(after.count() / 1000);
  spec.it_value.tv_nsec = static_cast<long>(after.count() % 1000 * 1000000);
  timerfd_settime(timer, 0, &spec, nullptr);
}

}  // namespace

DisplayWatchdog::DisplayWatchdog(pid_t program, std::chrono::milliseconds silent_limit)
    : program_(program), silent_limit_(silent_limit) {
  timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (timer_ < 0) return;
  if (pipe2(notices.data(), O_CLOEXEC) != 0) {
    close(timer_);
    timer_ = -1;
    return;
  }
  thread_ = std::thread(&DisplayWatchdog::watch, this);
}

DisplayWatchdog::~DisplayWatchdog() {
  if (!watching()) return;
  [[maybe_unused]] const ssize_t n = write(notices[1], &loop_ended, 1);
  thread_.join();
  for (int& fd : notices) {
    close(fd);
    fd = -1;
  }
  close(timer_);
}

void DisplayWatchdog::display_work_begins() {
  if (!watching()) return;
  armed_ = std::chrono::steady_clock::now();
  arm(timer_, silent_limit_);
}

void DisplayWatchdog::display_work_ends() {
  if (!watching()) return;
  armed_ = {};
  arm(timer_, std::chrono::milliseconds(0));  // a zero time disarms
}

void DisplayWatchdog::display_answered() {
  // Set going again only while it runs, and at most every tenth of the limit: one system call, not one an event.
  if (armed_ == std::chrono::steady_clock::time_point{}) return;
  if (std::chrono::steady_clock::now() - armed_ < silent_limit_ / 10) return;
  display_work_begins();
}

void DisplayWatchdog::stop_signal(int signo) {
  if (notices[1] < 0) return;
  const auto byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = write(notices[1], &byte, 1);
}

void DisplayWatchdog::watch() {
  for (;;) {
    std::array<pollfd, 2> fds = {{{notices[0], POLLIN, 0}, {timer_, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0) continue;  // only EINTR: nothing else can fail here
    std::uint64_t expirations = 0;
    if ((fds[1].revents & POLLIN) && read(timer_, &expirations, sizeof expirations) == sizeof expirations) {
      const std::string line = "vesk: the display has not answered for " +
                               std::to_string(silent_limit_.count() / 1000) + " s; the tutorial ends\n";
      [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
      end_all(1);
    }
    if (!(fds[0].revents & POLLIN)) continue;
    const int signo = next_notice(0);
    if (signo == loop_ended) return;
    if (signo < 0) continue;
    // The loop wakes on the same signal and closes the window; held inside the display, it never gets there.
    if (next_notice(signal_grace_ms) == loop_ended) return;
    end_all(128 + signo);
  }
}

void DisplayWatchdog::end_all(int status) {
  kill(program_, SIGTERM);
  for (int waited = 0; waited < program_grace_ms; waited += 20) {
    if (waitpid(program_, nullptr, WNOHANG) != 0) _exit(status);  // gone (or not ours to wait for)
    usleep(20000);
  }
  kill(program_, SIGKILL);
  waitpid(program_, nullptr, 0);
  _exit(status);
}

}  // namespace host::sdl

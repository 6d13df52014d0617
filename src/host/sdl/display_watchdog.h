// The window's loop talks to the display server between its waits, and a server that stops answering (stopped,
// hung) holds it there inside Xlib for good. A thread of its own watches from outside: a stop signal the loop
// has not honoured within a second, or one turn of display work that has not ended after some seconds (events
// that keep arriving are the server's answers, and each begins a new turn), and it ends the program and the
// host itself, with one line that says why.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace host::sdl {

class DisplayWatchdog {
 public:
  // Watches for `silent_limit` of display work; `program` is ended along with the host.
  DisplayWatchdog(pid_t program, std::chrono::milliseconds silent_limit);
  ~DisplayWatchdog();  // the loop ended by itself: the watch ends
  DisplayWatchdog(const DisplayWatchdog&) = delete;
  DisplayWatchdog& operator=(const DisplayWatchdog&) = delete;

  bool watching() const { return thread_.joinable(); }
  // The loop begins a turn of work with the display (at each turn: the limit counts from here), and ends its
  // work when it waits.
  void display_work_begins();
  void display_work_ends();
  // From a signal handler: the loop is to stop on `signo`.
  static void stop_signal(int signo);

 private:
  void watch();
  [[noreturn]] void end_all(int status);

  pid_t program_;
  std::chrono::milliseconds silent_limit_;
  int timer_ = -1;  // timerfd: runs out when display work lasts too long
  std::thread thread_;
};

}  // namespace host::sdl

// The window's loop talks to the display server between its waits, and a server that stops answering (stopped,
// hung) holds it there inside Xlib for good. A thread of its own watches from outside: a stop signal the loop
// has not honoured within a second, or display work that has gone on for some seconds without a word from the
// server (events that keep arriving are its words), and it ends the program and the host itself, with one line
// that says why.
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
  // The loop begins and ends its work with the display (everything between its waits).
  void display_work_begins();
  void display_work_ends();
  // The server has sent something while the loop works: the limit counts from now. Cheap enough for every
  // event, from the loop's own thread.
  void display_answered();
  // From a signal handler: the loop is to stop on `signo`.
  static void stop_signal(int signo);

 private:
  void watch();
  [[noreturn]] void end_all(int status);

  pid_t program_;
  std::chrono::milliseconds silent_limit_;
  int timer_ = -1;                                 // timerfd: runs out when display work lasts too long
  std::chrono::steady_clock::time_point armed_{};  // when the timer was last set going
  std::thread thread_;
};

}  // namespace host::sdl

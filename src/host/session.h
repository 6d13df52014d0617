// What a display host works with while a program runs under it: the shared video
// memory, the host's end of the link, and the program's captured error output.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "console/video_memory.h"
#include "host/settings.h"
#include "host/terminal/terminal_restore.h"

namespace host {

struct Session {
  console::VideoMemory& vm;
  int socket;          // the host's end of the link
  int error_pipe;      // read end of the program's stderr; -1 once it reached end of file
  std::string errors;  // what the program wrote to stderr so far
  pid_t program = 0;   // the program's process, whichever program it runs now
  Settings settings;
  std::string notes;                                      // the host's own lines for stderr, shown after the program's
  terminal::TerminalRestore* terminal_restore = nullptr;  // where a terminal host leaves how to restore it

  // Reads what the program wrote to stderr without blocking (keeps the first megabyte).
  void drain_errors();
};

// How a host's run ended.
struct HostEnd {
  bool started = true;  // false: the host could not open its display; nothing was shown
  int signal = 0;       // the host was told to stop by this signal: the program is to be stopped
};

// The blink phase at `now`: on and off for blink_half_period_ms each, the same in every host.
bool blink_phase(std::chrono::steady_clock::time_point now);
// When the blink phase after `now` begins.
std::chrono::steady_clock::time_point next_blink_change(std::chrono::steady_clock::time_point now);

}  // namespace host

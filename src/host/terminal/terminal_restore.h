// The terminal put back by the program when its terminal host was killed.
//
// The terminal host keeps here, in the mapping it shares with the program, the
// terminal modes it found at its start and the sequence that undoes what it
// switched on. A host killed outright (SIGKILL) cannot restore the terminal; the
// program, which notices the host vanish, then does, as far as the terminal is
// still its own. Here too: how long the answers to the host's queries are awaited.
#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "host/terminal/input_parser.h"

namespace host::terminal {

// How long the answers to queries are waited for. A terminal answers all of them at once, as it reads them, so
// the first answer measures the line's round trip, and the rest follow as fast as the line carries them: after
// an answer the wait goes on while the line could still be bringing more (twice the round trip, at least
// answer_gap_ms). Before any answer the line's round trip is unknown, and the wait is silent_wait_ms from the
// asking (a terminal that answers nothing costs that much once, when the program ends that early).
class AnswerDeadline {
 public:
  using Steady = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds answer_gap_ms{200};
  static constexpr std::chrono::milliseconds silent_wait_ms{1500};

  void asked(Steady::time_point at);     // queries went out
  void answered(Steady::time_point at);  // an answer came in
  Steady::time_point deadline() const;

 private:
  std::optional<Steady::time_point> asked_at_, answered_at_;
  Steady::duration round_trip_{};
};

// Reads the terminal `fd` (in raw mode) for the answers to queries, passing each to `take` (and telling `wait` of
// it) until `take` returns true or `wait`'s deadline passes; keys that come meanwhile are dropped. False when it
// gave up waiting.
bool read_answers(int fd, AnswerDeadline& wait, const std::function<bool(const TerminalReply&)>& take);

struct TerminalRestore {
  std::atomic<std::uint32_t> leave_length{0};  // bytes of `leave`; 0: nothing to restore
  termios modes{};
  char leave[248] = {};

  // The host: this is how to put the terminal back (written before the host changes the terminal).
  void save(const termios& saved_modes, std::string_view leave_sequence);
  // The host: it has put the terminal back itself.
  void clear() { leave_length.store(0, std::memory_order_release); }
};

// The program, once the host is gone: switches off what the host switched on (as `restore` says), and while the
// terminal is still the program's (its process group in the foreground) puts the modes back, drops what was
// typed or answered unread, and tells so in one line. Once the shell has the terminal back, its modes and its
// command line are left alone. Asks the terminal nothing. Does nothing when there is nothing to restore (the
// host had no terminal, or restored it).
void restore_after_host(TerminalRestore& restore);

}  // namespace host::terminal

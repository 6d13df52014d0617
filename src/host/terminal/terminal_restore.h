// The terminal put back by the program when its terminal host was killed.
//
// The terminal host keeps here, in the mapping it shares with the program, the
// terminal modes it found at its start and the sequence that undoes what it
// switched on. A host killed outright (SIGKILL) cannot restore the terminal; the
// program, which notices the host vanish and still has the terminal, then does.
#pragma once

#include <termios.h>

#include <atomic>
#include <cstdint>
#include <string_view>

namespace host::terminal {

struct TerminalRestore {
  std::atomic<std::uint32_t> leave_length{0};  // bytes of `leave`; 0: nothing to restore
  termios modes{};
  char leave[248] = {};

  // The host: this is how to put the terminal back (written before the host changes the terminal).
  void save(const termios& saved_modes, std::string_view leave_sequence);
  // The host: it has put the terminal back itself.
  void clear() { leave_length.store(0, std::memory_order_release); }
};

// The program, once the host is gone: puts the terminal back as `restore` says and tells so in one line.
// Does nothing when there is nothing to restore (the host had no terminal, or restored it).
void restore_after_host(TerminalRestore& restore);

}  // namespace host::terminal

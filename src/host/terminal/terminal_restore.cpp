#include "host/terminal/terminal_restore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace host::terminal {

namespace {

// From the start of the row: the shell may have written to the terminal while it was still raw.
constexpr std::string_view vanished_message =
    "\rvesk: the display ended unexpectedly; the terminal has been restored.\n";

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void TerminalRestore::save(const termios& saved_modes, std::string_view leave_sequence) {
  clear();
  modes = saved_modes;
  const std::size_t length = std::min(leave_sequence.size(), sizeof leave);
  std::memcpy(leave, leave_sequence.data(), length);
  leave_length.store(static_cast<std::uint32_t>(length), std::memory_order_release);
}

void restore_after_host(TerminalRestore& restore) {
  const std::uint32_t length =
      std::min<std::uint32_t>(restore.leave_length.load(std::memory_order_acquire), sizeof restore.leave);
  if (length == 0) return;
  restore.clear();
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  // The shell may have taken the terminal back already: change its modes from the background all the same.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &previous);
  write_all(fd, std::string_view(restore.leave, length));
  tcsetattr(fd, TCSADRAIN, &restore.modes);
  write_all(fd, vanished_message);
  sigaction(SIGTTOU, &previous, nullptr);
  ::close(fd);
}

}  // namespace host::terminal

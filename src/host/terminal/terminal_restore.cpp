#include "host/terminal/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "host/message.h"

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

// Collects the answers still out (see restore_after_host); only while this process group has the terminal,
// as reading it from the background would stop the program (and what comes then is the shell's to read).
// False when the terminal is the shell's again.
bool drop_answers(int fd, const termios& modes) {
  if (tcgetpgrp(fd) != getpgrp()) return false;
  termios raw = modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  tcsetattr(fd, TCSANOW, &raw);
  write_all(fd, "\x1b[c");
  read_answers(fd, answer_wait_ms,
               [](const TerminalReply& reply) { return reply.kind == TerminalReply::Kind::device_attributes; });
  return true;
}

}  // namespace

bool read_answers(int fd, int wait_ms, const std::function<bool(const TerminalReply&)>& take) {
  using Steady = std::chrono::steady_clock;
  const Steady::time_point until = Steady::now() + std::chrono::milliseconds(wait_ms);
  std::string pending;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now()).count();
    pollfd in{fd, POLLIN, 0};
    const int ready = left > 0 ? poll(&in, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (in.revents & POLLIN) == 0) return false;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
    const ParsedInput parsed = parse_input(pending, false);
    pending.erase(0, parsed.used);
    for (const TerminalReply& reply : parsed.replies)
      if (take(reply)) return true;
  }
}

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
  const bool own = drop_answers(fd, restore.modes);
  tcsetattr(fd, own ? TCSAFLUSH : TCSADRAIN, &restore.modes);
  write_all(fd, fit_to_width(vanished_message, terminal_width(fd)));
  sigaction(SIGTTOU, &previous, nullptr);
  ::close(fd);
}

}  // namespace host::terminal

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

// Tells a change to the terminal's modes made from the background apart: the kernel then signals SIGTTOU,
// which, caught by this (without SA_RESTART), fails the change with EINTR instead of stopping the program.
void on_background_change(int) {}

}  // namespace

void AnswerDeadline::asked(Steady::time_point at) { asked_at_ = at; }

void AnswerDeadline::answered(Steady::time_point at) {
  if (!answered_at_ && asked_at_) round_trip_ = at - *asked_at_;
  answered_at_ = at;
}

AnswerDeadline::Steady::time_point AnswerDeadline::deadline() const {
  const Steady::time_point asked = asked_at_.value_or(Steady::time_point{});
  if (!answered_at_) return asked + silent_wait_ms;
  const Steady::duration gap = std::max<Steady::duration>(answer_gap_ms, 2 * round_trip_);
  return std::max(asked, *answered_at_) + gap;
}

bool read_answers(int fd, AnswerDeadline& wait, const std::function<bool(const TerminalReply&)>& take) {
  using Steady = std::chrono::steady_clock;
  std::string pending;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(wait.deadline() - Steady::now()).count();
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
    for (const TerminalReply& reply : parsed.replies) {
      wait.answered(Steady::now());
      if (take(reply)) return true;
    }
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
  // The shell takes the terminal back as soon as it sees the host gone, and readline sets its own modes: from
  // then on only the kernel's check of the foreground, made inside each change, can tell (a check of ours before
  // it could be overtaken). Changed from the background, the modes stay as the shell set them (EINTR, or EIO
  // once the program's process group is orphaned), and nothing more is said.
  struct sigaction catch_change {
  }, previous{};
  catch_change.sa_handler = on_background_change;
  sigemptyset(&catch_change.sa_mask);
  sigaction(SIGTTOU, &catch_change, &previous);
  sigset_t ttou{}, blocked{};
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_UNBLOCK, &ttou, &blocked);
  // What the host switched on goes off either way: it is output the terminal takes whoever has it, and the shell
  // would not switch it off (the alternate screen, mouse and key reports).
  write_all(fd, std::string_view(restore.leave, length));
  // No question is asked: its answer could come after the shell took the terminal back. What came unread (keys,
  // answers) is dropped with the flush.
  if (tcgetpgrp(fd) == getpgrp() && tcsetattr(fd, TCSAFLUSH, &restore.modes) == 0)
    write_all(fd, fit_to_width(vanished_message, terminal_width(fd)));
  sigprocmask(SIG_SETMASK, &blocked, nullptr);
  sigaction(SIGTTOU, &previous, nullptr);
  ::close(fd);
}

}  // namespace host::terminal

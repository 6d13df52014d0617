#include "host/terminal/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "host/host_link.h"
#include "host/raster.h"
#include "host/terminal/input_parser.h"
#include "host/terminal/renderer.h"

namespace host::terminal {

namespace {

using Steady = std::chrono::steady_clock;

// Alternate screen, no line wrap, numeric keypad and normal cursor keys, cursor hidden, screen cleared;
// leaving clears the picture with the cursor at the top (where the alternate screen is missing or off,
// the program's last screen is then written again as plain text in its own place) and undoes it all,
// the mouse reports and the cursor shape included.
constexpr const char* enter_sequence = "\x1b[?1049h\x1b[?7l\x1b[?1l\x1b>\x1b[?25l\x1b[0m\x1b[2J";
constexpr const char* leave_sequence = "\x1b[0m\x1b[H\x1b[2J\x1b[?1003l\x1b[?1006l\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l";

int signal_pipe[2] = {-1, -1};

void on_signal(int signo) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

// Shown once on leaving when cursor keys came while the tutorial's Num Lock was on (they may well have been
// the arrow keys, so it only says what was seen and what helps).
constexpr const char* keypad_hint = "vesk: the keypad sent cursor keys; press Num Lock to switch it on for digits.\n";

bool is_cursor_movement(const console::InputEvent& event) {
  namespace scan = console::scan;
  if (event.kind != console::InputEvent::Kind::key || event.code != 0) return false;
  switch (event.scan) {
    case scan::up:
    case scan::down:
    case scan::left:
    case scan::right:
    case scan::home:
    case scan::end:
    case scan::page_up:
    case scan::page_down:
    case scan::insert:
    case scan::del:
    case scan::keypad_centre:
      return true;
    default:
      return false;
  }
}

constexpr std::array<int, 7> watched_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

class Tty {
 public:
  bool open() {
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return fd_ >= 0 && tcgetattr(fd_, &saved_) == 0;
  }
  ~Tty() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

  void enter() {
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSADRAIN, &raw);
    write_all(enter_sequence);
  }
  void leave() {
    write_all(leave_sequence);
    tcsetattr(fd_, TCSADRAIN, &saved_);
  }

  void write_all(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // the terminal is gone
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  bool fits() const {
    winsize size{};
    if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return true;
    return size.ws_col >= console::text_cols && size.ws_row >= console::text_rows;
  }

 private:
  int fd_ = -1;
  termios saved_{};
};

class TerminalHost {
 public:
  TerminalHost(Session& session, Tty& tty)
      : session_(session),
        tty_(tty),
        renderer_(choose_colour_depth(std::getenv("VESK_COLOURS"), std::getenv("COLORTERM")), session.settings.no_blink,
                  terminal_features(std::getenv)) {}

  HostEnd run() {
    tty_.enter();
    check_size();
    HostEnd end;
    while (!program_gone_) {
      if (const int signo = wait()) {
        if (signo == SIGTSTP) {
          suspend();
        } else if (signo == SIGCONT || signo == SIGWINCH) {
          if (signo == SIGCONT) tty_.enter();
          renderer_.invalidate();
          check_size();
        } else {
          end.signal = signo;
          break;
        }
      }
      if (dirty_) draw();
    }
    tty_.leave();
    if (keypad_hint_) session_.notes += keypad_hint;
    return end;
  }

 private:
  // Sleeps until something needs doing and does it; returns a signal that arrived, else 0.
  int wait() {
    const Steady::time_point now = Steady::now();
    std::optional<Steady::time_point> deadline;
    if (blinking_) deadline = blink_change_;
    if (!pending_.empty()) {
      const Steady::time_point settle = settle_time();
      if (!deadline || settle < *deadline) deadline = settle;
    }
    int timeout = -1;
    if (deadline) {
      timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count());
      if (timeout < 0) timeout = 0;
    }
    std::array<pollfd, 4> fds = {{{tty_gone_ ? -1 : tty_.fd(), POLLIN, 0},
                                  {session_.socket, POLLIN, 0},
                                  {signal_pipe[0], POLLIN, 0},
                                  {session_.error_pipe, POLLIN, 0}}};
    const nfds_t count = session_.error_pipe >= 0 ? 4 : 3;
    if (poll(fds.data(), count, timeout) < 0 && errno != EINTR) program_gone_ = true;

    int signo = 0;
    if (fds[2].revents & POLLIN) {
      unsigned char byte = 0;
      if (read(signal_pipe[0], &byte, 1) == 1) signo = byte;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_terminal();
    if (fds[1].revents) read_program();
    if (count == 4 && fds[3].revents) session_.drain_errors();
    const Steady::time_point later = Steady::now();
    if (!pending_.empty() && later >= settle_time()) parse(true);
    if (blinking_ && later >= blink_change_) dirty_ = true;
    return signo;
  }

  // When the bytes kept back are taken as they stand: a lone Esc waits for the digit of a function key.
  Steady::time_point settle_time() const {
    return input_at_ + std::chrono::milliseconds(pending_ == "\x1b" ? escape_digit_window_ms : escape_timeout_ms);
  }

  void read_terminal() {
    char buffer[1024];
    const ssize_t n = read(tty_.fd(), buffer, sizeof buffer);
    if (n <= 0) {
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: nobody can answer the program any more.
        send_event(session_.socket, console::InputEvent{console::InputEvent::Kind::quit, 0, 0, 0, 0, 0});
        tty_gone_ = true;
      }
      return;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    input_at_ = Steady::now();
    parse(false);
  }

  void parse(bool settled) {
    const ParsedInput parsed = parse_input(pending_, settled);
    for (const console::InputEvent& event : parsed.events) {
      if (is_cursor_movement(event) && (session_.vm.keyboard_flags & console::keyboard_flag::num_lock) != 0) {
        keypad_hint_ = true;
      }
      send_event(session_.socket, event);
    }
    pending_.erase(0, parsed.used);
  }

  void read_program() {
    ProgramMessage message;
    for (;;) {
      switch (receive_message(session_.socket, message)) {
        case Receive::message:
          if (message.kind == ProgramMessage::Kind::frame) dirty_ = true;
          if (message.kind == ProgramMessage::Kind::tone && message.frequency >= 37 && message.frequency <= 32766 &&
              !session_.settings.mute) {
            tty_.write_all("\a");
          }
          break;
        case Receive::nothing:
          return;
        case Receive::closed:
          program_gone_ = true;
          return;
      }
    }
  }

  void draw() {
    dirty_ = false;
    if (!fits_) return;
    const Steady::time_point now = Steady::now();
    const bool still = session_.settings.no_blink;
    tty_.write_all(renderer_.update(session_.vm, still || blink_phase(now)));
    blinking_ = !still && has_blinking_text(session_.vm);
    blink_change_ = next_blink_change(now);
  }

  void check_size() {
    fits_ = tty_.fits();
    if (winsize size{}; ioctl(tty_.fd(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
      renderer_.set_size(size.ws_col, size.ws_row);
    if (fits_) {
      tty_.write_all("\x1b[0m\x1b[2J");
      renderer_.invalidate();
      dirty_ = true;
    } else {
      tty_.write_all("\x1b[0m\x1b[?25l\x1b[2J\x1b[HPlease enlarge the terminal\r\nto at least 80x25.");
      blinking_ = false;
    }
  }

  void suspend() {
    tty_.leave();
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until continued
    std::signal(SIGTSTP, on_signal);
    tty_.enter();
    renderer_.invalidate();
    check_size();
  }

  Session& session_;
  Tty& tty_;
  Renderer renderer_;
  std::string pending_;  // terminal bytes that began an unfinished sequence
  Steady::time_point input_at_{};
  bool keypad_hint_ = false;  // cursor keys came while the tutorial's Num Lock was on
  bool fits_ = true;
  bool dirty_ = true;
  bool blinking_ = false;
  Steady::time_point blink_change_{};
  bool program_gone_ = false;
  bool tty_gone_ = false;  // it hung up: no more reading from it
};

}  // namespace

bool available() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return isatty(STDOUT_FILENO) != 0;
}

HostEnd run(Session& session) {
  Tty tty;
  if (!tty.open() || pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return HostEnd{false, 0};
  std::array<struct sigaction, watched_signals.size()> previous{};
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < watched_signals.size(); ++i) sigaction(watched_signals[i], &action, &previous[i]);

  const HostEnd end = TerminalHost(session, tty).run();

  for (std::size_t i = 0; i < watched_signals.size(); ++i) sigaction(watched_signals[i], &previous[i], nullptr);
  ::close(signal_pipe[0]);
  ::close(signal_pipe[1]);
  signal_pipe[0] = signal_pipe[1] = -1;
  return end;
}

}  // namespace host::terminal

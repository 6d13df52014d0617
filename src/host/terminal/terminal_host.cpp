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
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "host/host_link.h"
#include "host/message.h"
#include "host/raster.h"
#include "host/terminal/glyphs.h"
#include "host/terminal/input_parser.h"
#include "host/terminal/renderer.h"
#include "host/terminal/terminal_modes.h"
#include "host/terminal/terminal_restore.h"

namespace host::terminal {

namespace {

using Steady = std::chrono::steady_clock;

int signal_pipe[2] = {-1, -1};

void on_signal(int signo) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

// Shown once on leaving when cursor keys came while the program waited for a keypad key with the tutorial's
// Num Lock on (they may well have been the arrow keys, so it only says what was seen and what helps).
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

// VESK_COLOURS as read (and checked) with the other settings; nullptr where it was not given.
const char* colours_setting(const Session& session) {
  return session.settings.colours.empty() ? nullptr : session.settings.colours.data();  // a literal's text
}

constexpr std::array<int, 7> watched_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

struct Size {
  int cols = console::text_cols;  // what a terminal that does not say is taken to have
  int rows = console::text_rows;
};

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
  const termios& saved_modes() const { return saved_; }

  void raw() {
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSADRAIN, &raw);
  }
  // The modes as found; whatever the terminal sent that was not read is dropped, not left for the shell.
  void cooked() { tcsetattr(fd_, TCSAFLUSH, &saved_); }

  void write_all(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // the terminal is gone
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // The terminal's size, when it says.
  std::optional<Size> size() const {
    winsize size{};
    if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
    return Size{size.ws_col, size.ws_row};
  }

 private:
  int fd_ = -1;
  termios saved_{};
};

class TerminalHost {
 public:
  TerminalHost(Session& session, Tty& tty, const TerminalEntry& entry)
      : session_(session),
        tty_(tty),
        entry_(entry),
        depth_(choose_colour_depth(colours_setting(session), std::getenv("COLORTERM"), entry)),
        features_(with_entry(terminal_features(std::getenv), entry)),
        glyphs_(make_glyphs(locale_codeset(), &entry)),
        renderer_(depth_, session.settings.no_blink, features_, &glyphs_),
        // VTE terminals say so only in the environment; they keep titles too.
        keeps_titles_(std::getenv("VTE_VERSION") != nullptr) {
    renderer_.shape_cursor(false);  // until the terminal tells the style to put back
  }

  HostEnd run() {
    enter();
    check_size();
    HostEnd end;
    while (!program_gone_) {
      if (const int signo = wait()) {
        if (signo == SIGTSTP) {
          suspend();
        } else if (signo == SIGCONT || signo == SIGWINCH) {
          // Stopped from outside (not through suspend), the shell may have put its own modes back.
          if (signo == SIGCONT && entered_) tty_.raw();
          enter();
          check_size();
        } else {
          end.signal = signo;
          break;
        }
      }
      if (suspend_asked_) {
        suspend_asked_ = false;
        kill(0, SIGTSTP);  // the whole job, program included, as the terminal's own Ctrl-Z would
      }
      if (dirty_ && may_draw()) draw();
    }
    leave();
    if (keypad_hint_) session_.notes += keypad_hint;
    return end;
  }

 private:
  // Raw mode, the screen set up, the key reports the terminal was found to have (asked for at the first
  // entry), the title; the picture follows with the next draw.
  void enter() {
    if (entered_) return;
    save_restore();
    tty_.raw();
    std::string out = enter_sequence(features_.hides_cursor) + glyphs_.line_drawing_enable;
    if (queried_) {
      out += key_reports_on(key_reports_);
      if (keeps_titles_) out += title_push();
      title_pushed_ = keeps_titles_;
    } else {
      // The palette's colours shorten the 24-bit and 256-colour codes of the colours it has.
      const bool palette =
          features_.tells_palette && (depth_ == ColourDepth::rgb24 || depth_ == ColourDepth::indexed256);
      out += identity_queries(std::getenv("TERM"), palette);
      answers_awaited_ = 1;
      answer_deadline_.asked(Steady::now());
    }
    queried_ = true;
    tty_.write_all(out);
    title_flags_.reset();
    entered_ = true;
  }

  // The terminal as it was found, with the answers to every query that is still out read first (they would
  // otherwise be typed into the shell).
  void leave() {
    if (!entered_) return;
    entered_ = false;
    tty_.write_all(leave_sequence(undo()));
    title_pushed_ = false;
    if (answers_awaited_ > 0 && !tty_gone_) {
      read_answers(tty_.fd(), answer_deadline_, [&](const TerminalReply& reply) {
        take_reply(reply);
        return answers_awaited_ == 0;
      });
    }
    pending_.clear();
    tty_.cooked();
    if (session_.terminal_restore != nullptr) session_.terminal_restore->clear();
  }

  // Tells the program how to put the terminal back, should this host be killed.
  void save_restore() {
    if (session_.terminal_restore == nullptr) return;
    session_.terminal_restore->save(tty_.saved_modes(), leave_sequence(undo()));
  }

  // What leaving undoes, as things stand.
  Leave undo() const {
    return Leave{key_reports_, modify_level_, cursor_style_, title_pushed_, features_.hides_cursor};
  }

  // The first picture waits for the answers that decide how it is drawn (for as long as they are awaited).
  bool may_draw() const { return decided_ || Steady::now() >= answer_deadline_.deadline(); }

  // Sleeps until something needs doing and does it; returns a signal that arrived, else 0.
  int wait() {
    const Steady::time_point now = Steady::now();
    std::optional<Steady::time_point> deadline;
    if (blinking_) deadline = blink_change_;
    if (dirty_ && !decided_ && (!deadline || answer_deadline_.deadline() < *deadline))
      deadline = answer_deadline_.deadline();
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
      if (is_cursor_movement(event) && awaiting_keypad_digit()) keypad_hint_ = true;
      send_event(session_.socket, event);
    }
    for (const TerminalReply& reply : parsed.replies) {
      answer_deadline_.answered(Steady::now());
      take_reply(reply);
    }
    suspend_asked_ = suspend_asked_ || parsed.suspend;
    pending_.erase(0, parsed.used);
  }

  // A cursor key now is what a keypad without Num Lock sends for a digit; the keyboard protocol reports the
  // keypad's keys apart, so there it was an arrow key.
  bool awaiting_keypad_digit() const {
    return session_.vm.keypad_wait != 0 && (session_.vm.keyboard_flags & console::keyboard_flag::num_lock) != 0 &&
           key_reports_ != KeyReports::protocol;
  }

  // The answers to the start-up queries: the device attributes come last, so with them the choice is made, or
  // for an xterm without the keyboard protocol its modifyOtherKeys asked about first. Left (suspended or at the
  // end), the host only reads them.
  void take_reply(const TerminalReply& reply) {
    switch (reply.kind) {
      case TerminalReply::Kind::terminal_version:
        named_ = true;
        named_xterm_ = reply.text.starts_with("XTerm(");
        keeps_titles_ = keeps_titles_ || keeps_titles(reply.text);
        break;
      case TerminalReply::Kind::cursor_style:
        cursor_style_ = reply.value;
        renderer_.shape_cursor(true);
        break;
      case TerminalReply::Kind::keyboard_protocol:
        protocol_offered_ = true;
        break;
      case TerminalReply::Kind::modify_other_keys:
        modify_offered_ = reply.value;
        break;
      case TerminalReply::Kind::palette_colour:
        if (const std::optional<std::uint32_t> rgb = palette_rgb(reply.text)) renderer_.learn_colour(reply.value, *rgb);
        break;
      case TerminalReply::Kind::device_attributes:
        if (answers_awaited_ > 0) --answers_awaited_;
        if (decided_ || answers_awaited_ > 0) break;
        if (named_xterm_ && !protocol_offered_ && !modify_asked_ && entered_) {
          modify_asked_ = true;
          answers_awaited_ = 1;
          answer_deadline_.asked(Steady::now());
          tty_.write_all(modify_other_keys_query());
          break;
        }
        decided_ = true;
        dirty_ = true;  // drawing waited for this
        // GNU screen holds a lone Esc back while mouse reports are on, and shows only the colours of its entry,
        // whatever the terminal outside it has (COLORTERM).
        if (gnu_screen(named_, std::getenv)) {
          features_.mouse = false;
          depth_ = choose_colour_depth(colours_setting(session_), nullptr, entry_);
          renderer_.reconfigure(depth_, features_);
        }
        if (protocol_offered_) {
          key_reports_ = KeyReports::protocol;
        } else if (modify_offered_) {
          key_reports_ = KeyReports::modify_other_keys;
          modify_level_ = *modify_offered_;
        }
        if (!entered_) break;
        // The title only where it can be given back.
        title_pushed_ = keeps_titles_;
        save_restore();
        tty_.write_all(key_reports_on(key_reports_) + (keeps_titles_ ? title_push() : ""));
        break;
    }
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
    if (title_pushed_ && title_flags_ != session_.vm.keyboard_flags) {
      title_flags_ = session_.vm.keyboard_flags;
      tty_.write_all(title_sequence(*title_flags_));
    }
    if (!fits_) return;
    const Steady::time_point now = Steady::now();
    const bool still = session_.settings.no_blink;
    tty_.write_all(renderer_.update(session_.vm, still || blink_phase(now)));
    blinking_ = !still && has_blinking_text(session_.vm);
    blink_change_ = next_blink_change(now);
  }

  void check_size() {
    const std::optional<Size> told = tty_.size();
    const Size size = told.value_or(Size{});
    if ((size.cols < console::text_cols || size.rows < console::text_rows) && !resize_asked_) {
      // Many terminals take this request to grow to 25 rows and 80 columns (never narrower than now).
      resize_asked_ = true;
      tty_.write_all("\x1b[8;" + std::to_string(std::max(size.rows, console::text_rows)) + ";" +
                     std::to_string(std::max(size.cols, console::text_cols)) + "t");
    }
    if (told) renderer_.set_size(size.cols, size.rows);
    fits_ = size.cols >= console::text_cols && size.rows >= smallest_rows;
    if (fits_) {
      tty_.write_all("\x1b[0m\x1b[2J");
      renderer_.invalidate();
      dirty_ = true;
    } else {
      const std::string message = "Please enlarge the terminal to at least 80x" + std::to_string(smallest_rows) + ".";
      tty_.write_all(std::string("\x1b[0m") + (features_.hides_cursor ? "\x1b[?25l" : "") + "\x1b[2J\x1b[H" +
                     fit_to_width(message, size.cols, true));
      blinking_ = false;
    }
  }

  // The terminal as it was, then stopped until continued (where nobody could continue it, as in a job without
  // job control, the stop does not happen), then the screen back.
  void suspend() {
    leave();
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    std::signal(SIGTSTP, on_signal);
    enter();
    check_size();
  }

  // The fewest rows the tutorial is shown in: with 24 the renderer shows the 24 of the 25 that matter.
  static constexpr int smallest_rows = console::text_rows - 1;

  Session& session_;
  Tty& tty_;
  TerminalEntry entry_;
  ColourDepth depth_;
  TerminalFeatures features_;
  Glyphs glyphs_;  // in the locale's character set
  Renderer renderer_;
  std::string pending_;  // terminal bytes that began an unfinished sequence
  Steady::time_point input_at_{};
  bool entered_ = false;
  bool queried_ = false;               // the capability queries went out
  bool decided_ = false;               // their answers are in
  int answers_awaited_ = 0;            // device attributes asked for and not yet answered
  AnswerDeadline answer_deadline_;     // until when they are waited for on leaving
  bool named_ = false;                 // XTVERSION named the terminal
  bool named_xterm_ = false;           // XTVERSION named xterm
  bool modify_asked_ = false;          // its modifyOtherKeys was asked about
  bool protocol_offered_ = false;      // the keyboard protocol answered
  std::optional<int> modify_offered_;  // modifyOtherKeys answered, at this level
  KeyReports key_reports_ = KeyReports::plain;
  int modify_level_ = 0;                     // modifyOtherKeys as found, to go back to
  std::optional<int> cursor_style_;          // the cursor's style as found, where the terminal told it
  bool keeps_titles_;                        // the terminal has a title stack
  bool title_pushed_ = false;                // the title as found is on it: the title shows the lock state
  std::optional<std::uint8_t> title_flags_;  // the lock state the title shows
  bool suspend_asked_ = false;               // Ctrl-Z came
  bool keypad_hint_ = false;                 // cursor keys came while a keypad key was awaited
  bool resize_asked_ = false;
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

bool detached() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 && !available(); }

HostEnd run(Session& session) {
  Tty tty;
  const std::optional<TerminalEntry> entry = look_up_terminal(std::getenv("TERM"));
  if (!entry || !entry->places_text) return HostEnd{false, 0};
  if (!tty.open() || pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return HostEnd{false, 0};
  std::array<struct sigaction, watched_signals.size()> previous{};
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < watched_signals.size(); ++i) sigaction(watched_signals[i], &action, &previous[i]);

  const HostEnd end = TerminalHost(session, tty, *entry).run();

  for (std::size_t i = 0; i < watched_signals.size(); ++i) sigaction(watched_signals[i], &previous[i], nullptr);
  ::close(signal_pipe[0]);
  ::close(signal_pipe[1]);
  signal_pipe[0] = signal_pipe[1] = -1;
  return end;
}

}  // namespace host::terminal

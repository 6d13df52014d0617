// The terminal host in a pseudo-terminal that the test plays: it answers the host's start-up queries as a
// terminal with the keyboard protocol, with modifyOtherKeys, or with neither would, types keys, and reads
// the events that reach the program's end of the link.
#include "host/terminal/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/console.h"
#include "host/host_link.h"
#include "host/terminal/input_parser.h"
#include "host/terminal/terminal_restore.h"

namespace {

using console::InputEvent;
using Steady = std::chrono::steady_clock;

constexpr int patience_ms = 3000;

// What the terminal that `fd` (the shell's side, non-blocking) has open holds for whoever reads it next.
std::string unread(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  cfmakeraw(&modes);
  tcsetattr(fd, TCSANOW, &modes);
  char buffer[256];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

class PtyHost {
 public:
  // `environment`: variables the host has besides TERM=xterm-256color and COLORTERM=truecolor.
  explicit PtyHost(std::vector<std::pair<std::string, std::string>> environment = {})
      : environment_(std::move(environment)) {
    std::optional<host::NewLink> made = host::create_link();
    if (!made) return;
    link_.emplace(std::move(*made));
    link_->video.video().keyboard_flags = 0xE0;  // as the tutorial runs: Insert, Caps Lock and Num Lock on
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string slave = ptsname(master_);
    shell_side_ = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    host_ = fork();
    if (host_ == 0) run_host(slave);
  }
  ~PtyHost() {
    if (host_ > 0) {
      kill(host_, SIGKILL);
      waitpid(host_, nullptr, 0);
    }
    if (link_) {
      close(link_->host_socket);
      close(link_->program_socket);
    }
    if (master_ >= 0) close(master_);
    if (shell_side_ >= 0) close(shell_side_);
  }
  bool started() const { return host_ > 0; }
  console::VideoMemory& video() { return link_->video.video(); }
  // How the program would restore the terminal should the host be killed now.
  std::string restore_sequence() const {
    const host::terminal::TerminalRestore& restore = link_->video.terminal_restore();
    return std::string(restore.leave, restore.leave_length.load());
  }

  // Reads what the host writes until `text` comes (true) or the patience runs out.
  bool await_output(std::string_view text) {
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(patience_ms);
    while (output_.find(text, seen_) == std::string::npos) {
      if (Steady::now() >= end) return false;
      read_output(50);
    }
    seen_ = output_.find(text, seen_) + text.size();
    return true;
  }
  // Everything the host wrote so far, read for `ms` more.
  const std::string& output_after(int ms) {
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(ms);
    while (Steady::now() < end) read_output(10);
    return output_;
  }

  // What the terminal holds for whoever reads it next (the shell, once the host has ended).
  std::string unread_input() const { return unread(shell_side_); }

  void type(std::string_view bytes) const { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), bytes.size()); }

  // The next event that reaches the program, and how long it took.
  std::optional<InputEvent> next_event(std::chrono::milliseconds& took) {
    const Steady::time_point from = Steady::now();
    for (;;) {
      pollfd fds[2] = {{link_->program_socket, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(fds, 2, patience_ms) <= 0) return std::nullopt;
      if (fds[1].revents & POLLIN) read_output(0);
      if (fds[0].revents & POLLIN) {
        InputEvent event;
        if (recv(link_->program_socket, &event, sizeof event, 0) != sizeof event) return std::nullopt;
        took = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - from);
        return event;
      }
    }
  }
  std::optional<InputEvent> next_event() {
    std::chrono::milliseconds took{};
    return next_event(took);
  }

  // The program has drawn: the host renders and sets the title.
  void frame() const {
    const host::ProgramMessage message{host::ProgramMessage::Kind::frame, 0, 0};
    send(link_->program_socket, &message, sizeof message, MSG_NOSIGNAL);
  }

  // The program ends; the host restores the terminal and ends too. Returns all it wrote.
  std::string finish() {
    close(link_->program_socket);
    link_->program_socket = -1;
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(patience_ms);
    while (Steady::now() < end) {
      read_output(10);
      if (waitpid(host_, nullptr, WNOHANG) == host_) {
        host_ = -1;
        break;
      }
    }
    for (std::size_t before = 0; before != output_.size();) {
      before = output_.size();
      read_output(0);
    }
    return output_;
  }

 private:
  // The child: a session of its own with the pseudo-terminal as its terminal, and the host in it.
  [[noreturn]] void run_host(const std::string& slave) {
    setsid();
    const int tty = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
    if (tty < 0) _exit(2);
    dup2(tty, STDOUT_FILENO);
    close(link_->program_socket);
    setenv("COLORTERM", "truecolor", 1);
    setenv("TERM", "xterm-256color", 1);
    for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
    host::Session session{
        link_->video.video(), link_->host_socket, -1, {}, 0, {}, {}, &link_->video.terminal_restore()};
    host::terminal::run(session);
    _exit(0);
  }

  // False once the host has closed the terminal.
  bool read_output(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return timeout_ms == 0 || (fd.revents & POLLHUP) == 0;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::vector<std::pair<std::string, std::string>> environment_;
  std::optional<host::NewLink> link_;
  int master_ = -1;
  int shell_side_ = -1;  // the terminal as the shell has it open
  pid_t host_ = -1;
  std::string output_;
  std::size_t seen_ = 0;
};

bool is_key(const std::optional<InputEvent>& event, int code, int scan = 0) {
  return event && event->kind == InputEvent::Kind::key && event->code == code && event->scan == scan;
}
bool is_keypad(const std::optional<InputEvent>& event, char code) {
  return event && event->kind == InputEvent::Kind::keypad && event->code == code;
}

// The name, the keyboard protocol, the 16 colours of the palette (asked of a terminal with 24-bit colour), the
// cursor style and the device attributes.
const std::string queries = [] {
  std::string q = "\x1b[>0q\x1b[?u";
  for (int i = 0; i < 16; ++i) q += "\x1b]4;" + std::to_string(i) + ";?\x1b\\";
  return q + "\x1bP$q q\x1b\\\x1b[c";
}();

TEST(TerminalHost, TerminalWithTheKeyboardProtocol) {
  PtyHost pty;
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.await_output(queries));
  pty.type("\x1bP>|kitty(0.26.5)\x1b\\\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(pty.await_output("\x1b[>13u")) << "the protocol was not switched on";
  EXPECT_NE(pty.restore_sequence().find("\x1b[<u"), std::string::npos) << "a killed host would leave it on";
  EXPECT_NE(pty.restore_sequence().find("\x1b[?1049l"), std::string::npos);

  pty.frame();
  EXPECT_TRUE(pty.await_output("\x1b]2;VESK Tutorial - CAPS NUM\x1b\\"));

  // The keypad apart from the digits and arrows, with the terminal's Num Lock on or off.
  pty.type("\x1b[57400;129u\x1b[57419u\x1b[50u\x1b[A");
  EXPECT_TRUE(is_keypad(pty.next_event(), '1'));
  EXPECT_TRUE(is_keypad(pty.next_event(), '8'));
  EXPECT_TRUE(is_key(pty.next_event(), '2'));
  EXPECT_TRUE(is_key(pty.next_event(), 0, console::scan::up));

  // Esc at once, not after the wait for a digit; Esc and a digit are two keys.
  std::chrono::milliseconds took{};
  pty.type("\x1b[27u");
  EXPECT_TRUE(is_key(pty.next_event(took), 27));
  EXPECT_LT(took.count(), host::terminal::escape_digit_window_ms / 2);
  pty.type("\x1b[27u\x1b[50u");
  EXPECT_TRUE(is_key(pty.next_event(), 27));
  EXPECT_TRUE(is_key(pty.next_event(), '2'));

  // Function keys; letters from the key and Shift, the terminal's own Caps Lock (65) left out.
  pty.type("\x1b[21~\x1b[23~\x1b[109;65u\x1b[109;2u");
  EXPECT_TRUE(is_key(pty.next_event(), 0, console::scan::f10));
  EXPECT_TRUE(is_key(pty.next_event(), 0, console::scan::f11));
  EXPECT_TRUE(is_key(pty.next_event(), 'm'));
  EXPECT_TRUE(is_key(pty.next_event(), 'M'));

  pty.video().keyboard_flags = 0x80;
  pty.frame();
  EXPECT_TRUE(pty.await_output("\x1b]2;VESK Tutorial\x1b\\"));

  const std::string out = pty.finish();
  EXPECT_EQ(pty.restore_sequence(), "") << "the host restored the terminal: nothing is left for the program to do";
  const std::size_t pop = out.rfind("\x1b[<u");
  ASSERT_NE(pop, std::string::npos) << "the protocol was not switched off";
  EXPECT_GT(pop, out.rfind("\x1b[>13u"));
  EXPECT_NE(out.find("\x1b[?1049l", pop), std::string::npos);
  EXPECT_NE(out.find("\x1b[23;0t", pop), std::string::npos) << "the title was not restored";
}

// A terminal that answers only the device attributes: everything as without the queries.
TEST(TerminalHost, TerminalWithoutKeyboardReports) {
  PtyHost pty;
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.await_output(queries));
  pty.type("\x1b[?62;22c");
  pty.type("2\x1b[A");
  EXPECT_TRUE(is_key(pty.next_event(), '2'));
  EXPECT_TRUE(is_key(pty.next_event(), 0, console::scan::up));
  pty.type(
      "\x1b"
      "2");
  EXPECT_TRUE(is_key(pty.next_event(), 0, console::scan::f1 + 1));  // Esc 2 is F2
  std::chrono::milliseconds took{};
  pty.type("\x1b");
  EXPECT_TRUE(is_key(pty.next_event(took), 27));
  EXPECT_GE(took.count(), host::terminal::escape_digit_window_ms - 50);  // a lone Esc waits for a digit
  pty.type("M");
  EXPECT_TRUE(is_key(pty.next_event(), 'M'));
  // A function key over a slow line (9600 baud: about a millisecond a byte) is one key, not Esc and letters.
  for (const char byte : std::string_view("\x1b[21~")) {
    pty.type(std::string_view(&byte, 1));
    std::this_thread::sleep_for(std::chrono::microseconds(1100));
  }
  EXPECT_TRUE(is_key(pty.next_event(), 0, console::scan::f10));

  const std::string out = pty.finish();
  EXPECT_EQ(out.find("\x1b[>13u"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[>4;"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[<u"), std::string::npos);
}

// The title and the cursor's shape are set only where they can be given back: the title where the terminal
// named itself one with a title stack, the shape where it told its cursor style, which leaving puts back.
TEST(TerminalHost, TitleAndCursorShapeOnlyWhereTheyCanBeGivenBack) {
  for (const bool told : {true, false}) {
    PtyHost pty;
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.await_output(queries));
    pty.type(told ? "\x1bP>|XTerm(379)\x1b\\\x1bP1$r2 q\x1b\\\x1b[?62;22c\x1b[>4;0m\x1b[?62;22c" : "\x1b[?1;2c");
    if (told) {
      ASSERT_TRUE(pty.await_output("\x1b[22;0t"));
      EXPECT_NE(pty.restore_sequence().find("\x1b[2 q"), std::string::npos) << "a killed host would leave the shape";
    }
    pty.video().cursor = console::Cursor{1, 1, true, 0, 13};
    pty.frame();
    ASSERT_TRUE(pty.await_output("\x1b[?25h"));
    const std::string out = pty.finish();
    const std::size_t leave = out.rfind("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    if (told) {
      EXPECT_NE(out.find("\x1b]2;VESK Tutorial"), std::string::npos);
      EXPECT_NE(out.find("\x1b[1 q"), std::string::npos) << "the cursor's shape was not set";
      EXPECT_NE(out.rfind("\x1b[2 q", leave), std::string::npos) << "the cursor's style was not put back";
      EXPECT_NE(out.find("\x1b[23;0t", leave), std::string::npos) << "the title was not given back";
    } else {
      for (const char* unwanted : {"\x1b]2;", "\x1b[22;0t", "\x1b[23;0t", "\x1b[1 q", "\x1b[0 q"})
        EXPECT_EQ(out.find(unwanted), std::string::npos) << "sent " << unwanted + 1;
    }
  }
}

// In GNU screen (STY set; screen names itself to no query) no mouse reports, as screen holds a lone Esc back
// while they are on, and the colours of the entry whatever COLORTERM says; a terminal that names itself (tmux
// inside screen) keeps both. Nothing is drawn before the answers decide how.
TEST(TerminalHost, GnuScreenGetsNoMouseReportsAndItsEntrysColours) {
  for (const bool named : {false, true}) {
    PtyHost pty(std::vector<std::pair<std::string, std::string>>{{"STY", "1234.pts-0.host"}});
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.await_output("\x1b[c"));
    pty.video().cells[0][0] = console::Cell{'A', 9, 1, 0};
    pty.video().mouse.shown = 1;
    pty.frame();
    const std::string before = pty.output_after(100);
    EXPECT_EQ(before.find('A'), std::string::npos) << "drawn before the answers came";
    pty.type(named ? "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c" : "\x1b[?1;2c");
    ASSERT_TRUE(pty.await_output("A"));
    const std::string out = pty.output_after(50);
    EXPECT_EQ(out.find("\x1b[?1003h") != std::string::npos, named) << named;
    EXPECT_EQ(out.find("38;2;") != std::string::npos, named) << named;
    pty.finish();
  }
}

// xterm's modifyOtherKeys, asked about only once the terminal named itself xterm: on, and back to its level on
// leaving.
TEST(TerminalHost, XtermWithModifyOtherKeys) {
  PtyHost pty;
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.await_output(queries));
  constexpr const char* attributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";  // as xterm answers
  pty.type(std::string("\x1bP>|XTerm(379)\x1b\\") + attributes);
  ASSERT_TRUE(pty.await_output("\x1b[?4m\x1b[c"));
  pty.type(std::string("\x1b[>4;1m") + attributes);
  ASSERT_TRUE(pty.await_output("\x1b[>4;2m"));
  pty.type("\x1b[27;5;99~");
  const std::optional<InputEvent> quit = pty.next_event();
  EXPECT_TRUE(quit && quit->kind == InputEvent::Kind::quit);
  const std::string out = pty.finish();
  EXPECT_NE(out.find("\x1b[>4;1m", out.rfind("\x1b[>4;2m")), std::string::npos);
}

// Only xterm is asked about modifyOtherKeys: another terminal may take the query for something else.
TEST(TerminalHost, OtherTerminalsAreNotAskedAboutModifyOtherKeys) {
  PtyHost pty;
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.await_output(queries));
  pty.type("\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c");
  pty.type("x");
  EXPECT_TRUE(is_key(pty.next_event(), 'x'));
  const std::string out = pty.finish();
  EXPECT_EQ(out.find("\x1b[?4m"), std::string::npos);
}

// Answers that come only as the program ends are read before the terminal is handed back, however they are
// split and however long the line takes to bring them (a distant line: the first after 350 ms, the last 250 ms
// later); with no answer at all the host gives up after its silent wait.
TEST(TerminalHost, LeavingReadsTheAnswersStillOut) {
  using host::terminal::AnswerDeadline;
  struct Case {
    int first_ms, rest_ms;  // -1: no answer
  };
  for (const Case c : {Case{60, 40}, Case{350, 250}, Case{-1, 0}}) {
    PtyHost pty;
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.await_output(queries));
    const Steady::time_point asked = Steady::now();
    std::thread late([&] {
      if (c.first_ms < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(c.first_ms));
      pty.type("\x1b[?0u\x1b[?6");
      std::this_thread::sleep_for(std::chrono::milliseconds(c.rest_ms));
      pty.type("2;22c");
    });
    pty.finish();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - asked).count();
    late.join();
    EXPECT_EQ(pty.unread_input(), "") << "answers left for the shell (" << c.first_ms << ")";
    if (c.first_ms >= 0) {
      EXPECT_GE(took, c.first_ms + c.rest_ms) << "it did not wait for the answer";
    } else {
      EXPECT_GE(took, AnswerDeadline::silent_wait_ms.count() - 100);
      EXPECT_LT(took, AnswerDeadline::silent_wait_ms.count() + 400);
    }
  }
}

// The colours the terminal tells of its palette are written with their short codes, in whichever form it
// tells them; the others, and a colour told between two 8-bit values, in 24-bit.
TEST(TerminalHost, ColoursOfTheTerminalsPaletteTakeItsShortCodes) {
  PtyHost pty;
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.await_output(queries));
  pty.type(
      "\x1b]4;0;rgb:0000/0000/0000\x1b\\\x1b]4;15;rgb:ff/ff/ff\a\x1b]4;12;rgb:ffff/5656/5555\x1b\\\x1b]4;9;rgb:ffff/"
      "5555/5556\x1b\\"
      "\x1b]4;2;rgb:0000/aaaa/0000\x1b\\\x1b[?62;22cx");
  EXPECT_TRUE(is_key(pty.next_event(), 'x')) << "the answers came through as keys";
  console::Cell* row = pty.video().cells[0];
  row[0] = console::Cell{'A', 15, 0, 0};  // white on black
  row[1] = console::Cell{'B', 12, 0, 0};  // 0xFF5555: entry 12 is 0xFF5655, entry 9 just above 0x55 in blue
  row[2] = console::Cell{'C', 2, 0, 0};   // 0x00AA00, entry 2
  pty.frame();
  ASSERT_TRUE(pty.await_output("C"));
  const std::string out = pty.output_after(50);
  const std::size_t a = out.rfind('A');
  ASSERT_NE(a, std::string::npos);
  EXPECT_NE(out.rfind("97", a), std::string::npos);
  EXPECT_EQ(out.find("38;2;255;255;255"), std::string::npos) << "white in 24-bit";
  EXPECT_EQ(out.find("48;2;0;0;0"), std::string::npos) << "black in 24-bit";
  EXPECT_NE(out.find("\x1b[38;2;255;85;85mB"), std::string::npos);
  EXPECT_NE(out.find("\x1b[32mC"), std::string::npos);
}

// The program's own restore once its host was killed, in the foreground (the terminal still the program's) and
// in the background (the shell took it back, with modes of its own): the host's modes switched off either way;
// the modes put back, what was unread dropped and the line written only in the foreground; no question asked.
TEST(TerminalRestore, ProgramRestoresOnlyATerminalStillItsOwn) {
  for (const bool foreground : {true, false}) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_TRUE(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    const std::string slave = ptsname(master);
    const int shell_side = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios found{};
    tcgetattr(shell_side, &found);
    ASSERT_EQ(write(master, "x", 1), 1);  // typed, unread
    const pid_t session = fork();
    if (session == 0) {
      setsid();
      const int tty = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal, this the foreground
      host::terminal::TerminalRestore restore;
      restore.save(found, "\x1b[?1049l");
      termios shells = found;  // as readline has them
      shells.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      tcsetattr(tty, TCSANOW, &shells);
      const pid_t program = fork();
      if (program == 0) {
        if (!foreground) setpgid(0, 0);  // a process group of its own, which is not the foreground
        host::terminal::restore_after_host(restore);
        _exit(0);
      }
      int status = 0;
      waitpid(program, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
    }
    int status = 0;
    std::string out;
    for (;;) {
      pollfd fd{master, POLLIN, 0};
      char buffer[256];
      if (poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN)) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
      } else if (waitpid(session, &status, WNOHANG) == session) {
        break;
      }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program stopped or failed: " << status;
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "the host's modes were left on: " << foreground;
    EXPECT_EQ(out.find("\x1b[c"), std::string::npos) << "a question was asked";
    termios now{};
    tcgetattr(shell_side, &now);
    const bool said = out.find("the terminal has been restored") != std::string::npos;
    if (foreground) {
      EXPECT_EQ(now.c_lflag & (ICANON | ECHO), found.c_lflag & (ICANON | ECHO)) << "the modes were not put back";
      EXPECT_TRUE(said);
      EXPECT_EQ(unread(shell_side), "") << "what was typed for the tutorial went to the shell";
    } else {
      EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0U) << "the shell's modes were changed from the background";
      EXPECT_FALSE(said) << "a line written over the shell's prompt";
      EXPECT_EQ(unread(shell_side), "x") << "the shell's input was dropped";
    }
    close(shell_side);
    close(master);
  }
}

}  // namespace

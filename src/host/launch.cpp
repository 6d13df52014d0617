// Start-up of a program: under the display host it inherited, or under a new one.
//
// A program started by hand creates the link, forks, and runs itself in the
// child with its stderr in a pipe; the parent becomes the host (the window, else
// the terminal) until the link's socket reports that the last program process
// is gone, then restores the screen, leaves the program's last text screen on
// standard output (when that is a terminal), shows the program's stderr and
// passes on its exit status. The fork comes before the parent loads the window
// module, so no program process ever has SDL, and from then on the host can start
// no program of its own (forbid_exec).
#include "host/launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/exec_guard.h"
#include "host/host_link.h"
#include "host/message.h"
#include "host/screen_text.h"
#include "host/session.h"
#include "host/settings.h"
#include "host/terminal/glyphs.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal/terminal_info.h"
#include "host/window.h"

namespace host {

namespace {

constexpr const char* no_display_message =
    "Sorry, but this program doesn't seem to work with your computer.\n"
    "This program requires EGA or better graphics capability.\n";

constexpr const char* detached_message =
    "vesk: standard input and output are a terminal, but not this program's controlling terminal (as when it is "
    "started by setsid, or by su -c), so the tutorial cannot run in it. Start it from a shell of that terminal "
    "(with su: su --pty, or su - and then the tutorial).\n";

enum class Display { none, window, terminal };

// Why the terminal cannot show the screens, if it cannot: TERM is unset, names no entry of the terminal
// database, or one without cursor addressing (dumb, unknown, a hardcopy terminal).
std::optional<std::string> unusable_terminal_message() {
  const char* term = std::getenv("TERM");
  const std::optional<terminal::TerminalEntry> entry = terminal::look_up_terminal(term);
  if (entry && entry->places_text) return std::nullopt;
  const std::string which = term == nullptr ? "(TERM is not set)"
                            : *term == '\0' ? "(TERM is empty)"
                                            : "(TERM=" + printable(term) + ")";
  const std::string why = entry ? "it cannot place text on the screen." : "the terminal database does not know it.";
  // A terminal that brings its own entry, reached over ssh, is often unknown to the machine it reaches.
  const std::string known = entry || term == nullptr || *term == '\0'
                                ? ""
                                : " (or install the entry for " + printable(term) +
                                      ", or set TERM to a type it resembles, such as xterm-256color)";
  return "vesk: this terminal " + which + " cannot show the tutorial: " + why +
         "\nStart the tutorial in a window (VESK_DISPLAY=sdl on a desktop) or in another terminal, such as xterm, "
         "GNOME Terminal or Konsole" +
         known + ".\n";
}

bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

Display choose_display() {
  if (const char* forced = std::getenv("VESK_DISPLAY"); forced != nullptr && *forced != '\0') {
    if (std::strcmp(forced, "sdl") == 0) return window::available() ? Display::window : Display::none;
    if (std::strcmp(forced, "terminal") == 0) return terminal::available() ? Display::terminal : Display::none;
  }
  if ((is_set("DISPLAY") || is_set("WAYLAND_DISPLAY")) && window::available()) return Display::window;
  if (terminal::available()) return Display::terminal;
  return Display::none;
}

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A message of the host's own, to standard error.
void tell(std::string_view text) { write_all(STDERR_FILENO, fit_to_width(text, terminal_width(STDERR_FILENO))); }

int run_linked(HostLinkDevice& device, const std::vector<std::string>& args, ProgramEntry entry) {
  console::SharedValues values;
  if (const char* text = std::getenv(handover_variable)) {
    if (std::optional<console::SharedValues> decoded = console::decode_handover(text)) values = std::move(*decoded);
    unsetenv(handover_variable);
  }
  console::Console con(device, std::move(values));
  try {
    return entry(con, args);
  } catch (const console::ProgramEnd& end) {
    return end.status;
  }
}

HostEnd run_host(Display display, Session& session) {
  if (display == Display::window) {
    const HostEnd end = window::run(session);
    if (end.started || !terminal::available()) return end;
  }
  return terminal::run(session);
}

int start_under_host(Display display, const std::vector<std::string>& args, ProgramEntry entry) {
  const SettingsRead settings = read_settings();
  for (const std::string& problem : settings.problems) tell("vesk: " + problem + "\n");
  std::optional<NewLink> link = create_link();
  int errors[2];
  if (!link || pipe2(errors, O_CLOEXEC) != 0) {
    std::perror("vesk: cannot set up the display link");
    return 1;
  }
  std::fflush(nullptr);
  const pid_t program = fork();
  if (program < 0) {
    std::perror("vesk: fork");
    return 1;
  }
  if (program == 0) {
    close(link->host_socket);
    close(errors[0]);
    dup2(errors[1], STDERR_FILENO);
    close(errors[1]);
    setenv(link_variable, link->variable_value().c_str(), 1);
    unsetenv(handover_variable);
    HostLinkDevice device(std::move(link->video), link->program_socket);
    return run_linked(device, args, entry);
  }
  close(link->program_socket);
  close(errors[1]);
  forbid_exec();  // where the kernel has no seccomp, the window module's own care is all there is
  fcntl(errors[0], F_SETFL, O_NONBLOCK);
  Session session{link->video.video(), link->host_socket, errors[0], {}, program, settings.settings, {}};
  session.terminal_restore = &link->video.terminal_restore();

  const HostEnd end = run_host(display, session);
  if (!end.started || end.signal != 0) kill(program, SIGTERM);
  int status = 0;
  while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  if (session.error_pipe >= 0) {
    fcntl(session.error_pipe, F_SETFL, 0);  // the program is gone: read to the end
    session.drain_errors();
  }
  // What the program left on the screen stays readable in the terminal, as a DOS screen did.
  // In the locale's character set, as the terminal shows it.
  if (end.started && end.signal == 0 && isatty(STDOUT_FILENO)) {
    const terminal::Glyphs glyphs = terminal::make_glyphs(terminal::locale_codeset());
    write_all(STDOUT_FILENO, screen_text(session.vm, &glyphs.text));
  }
  write_all(STDERR_FILENO, session.errors);
  tell(session.notes);
  if (!end.started) {
    tell(no_display_message);
    return 1;
  }
  if (end.signal != 0) return 128 + end.signal;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int run_program(int argc, char** argv, ProgramEntry entry) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  if (const char* value = std::getenv(link_variable)) {
    if (std::optional<HostLinkDevice> device = HostLinkDevice::open(value)) return run_linked(*device, args, entry);
    unsetenv(link_variable);  // not a live link: start a host of our own
  }
  const Display display = choose_display();
  if (display == Display::none) {
    tell(terminal::detached() ? detached_message : no_display_message);
    return 1;
  }
  if (display == Display::terminal) {
    if (const std::optional<std::string> refusal = unusable_terminal_message()) {
      tell(*refusal);
      return 1;
    }
  }
  return start_under_host(display, args, entry);
}

}  // namespace host

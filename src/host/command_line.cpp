#include "host/command_line.h"

#include <algorithm>
#include <cstdlib>

#include "host/message.h"

#ifndef VESK_VERSION
#error "VESK_VERSION must be defined by the build (the project's version)"
#endif

namespace host {
namespace {

constexpr const char* help_about = R"(
A computer-based training tutorial for the VESK automated weather-observing
system: its sensors and data collection, its Operator Interface Device (OID)
and the one-minute screen, SPECI reports and editing, manual mode, archives
and the phone feature. It runs in a window when a display is available and in
the terminal otherwise (at least 80 columns by 24 rows).
)";

constexpr const char* help_about_vesksup =
    R"(vesksup holds sections 2 to 4 and is started by vesktut; started on its own,
it hands over to vesktut at once.
)";

constexpr const char* help_version_screen = R"(  /?              show the tutorial's own version screen; anywhere on the
                  command line, it wins over every option but the next two
)";

constexpr const char* help_options = R"(  --window        run in a window (as VESK_DISPLAY=sdl does)
  --terminal      run in this terminal (as VESK_DISPLAY=terminal does)
  -h, --help      show this help and exit
  --version       show the version and exit
Any other option beginning with -- is an error; other arguments are ignored.

Keys:
  F2              main menu
  F7              closing screen, then the end
  F10             quick exit
  F11             silence the alarm of the title screen
  Esc             in the main menu: leave at once
  keypad 1-9      the keys of the simulated terminal (in a terminal window,
                  switch Num Lock on so that the keypad sends digits)
Terminals that keep function keys for themselves: press Esc and straight
after it (within 0.4 seconds) a digit or - or =: Esc 1 to Esc 9 for F1 to F9,
Esc 0 for F10, Esc - for F11, Esc = for F12 (so Esc 2 for F2, Esc 7 for F7).
In a terminal, Esc on its own therefore acts 0.4 seconds later, except in one
with the progressive keyboard protocol (kitty, foot and others): there Esc
acts at once, and the function keys come as they are.
In the window: Alt+Enter switches full screen; closing the window is the
quick exit.

Environment:
  VESK_DISPLAY=sdl|terminal   window or terminal (default: the window when a
                              display is available)
  VESK_COLOURS=24bit|256|16   colours of the terminal, when TERM and COLORTERM
                              do not tell (it is often lost over ssh)
  VESK_MUTE=1                 no sound
  VESK_NO_BLINK=1             blinking text stays still
  VESK_SCALE=N                window of N times 640x480 (1 to 8; 640x350 with
                              square pixels)
  VESK_FULLSCREEN=1           start the window in full screen
  VESK_ASPECT=4:3|square      the window's picture at 4:3 (the default) or
                              with square pixels
  SDL_VIDEODRIVER, SDL_AUDIODRIVER are passed on to SDL as usual.
)";

}  // namespace

CommandLine read_command_line(Program program, int argc, const char* const* argv) {
  const bool version_screen =
      program == Program::vesktut && std::any_of(argv + std::min(argc, 1), argv + argc, [](const char* arg) {
        return std::string_view(arg).find("/?") != std::string_view::npos;
      });
  CommandLine line;
  for (int i = 1; i < argc && line.request == Request::run; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--window") {
      line.display = "sdl";
    } else if (arg == "--terminal") {
      line.display = "terminal";
    } else if (version_screen) {
      continue;  // the program shows its version screen, whatever else is asked
    } else if (arg == "--help" || arg == "-h") {
      line.request = Request::help;
    } else if (arg == "--version") {
      line.request = Request::version;
    } else if (arg.starts_with("--")) {
      line.request = Request::unknown_option;
      line.unknown = arg;
    }
  }
  return line;
}

std::string usage_text(Program program, std::string_view name) {
  std::string text = "Usage: ";
  text.append(name).append(program == Program::vesktut ? " [--window | --terminal] [/?]\n       "
                                                       : " [--window | --terminal]\n       ");
  return text.append(name).append(" --help | --version\n");
}

std::string help_text(Program program, std::string_view name) {
  std::string text = usage_text(program, name) + help_about;
  if (program == Program::vesksup) text += help_about_vesksup;
  text += "\nOptions:\n";
  if (program == Program::vesktut) text += help_version_screen;
  return text + help_options;
}

std::string version_text(std::string_view program) {
  // VESK_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
  return std::string(program) + " (VESK tutorial) " VESK_VERSION "\n";
}

std::optional<int> answer_command_line(Program program, int argc, const char* const* argv, std::FILE* out,
                                       std::FILE* err) {
  const CommandLine line = read_command_line(program, argc, argv);
  if (line.request == Request::run) {
    if (!line.display.empty()) setenv("VESK_DISPLAY", line.display.c_str(), 1);
    return std::nullopt;
  }
  std::string_view name = argc > 0 && argv[0][0] != '\0' ? argv[0] : "vesktut";
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const bool error = line.request == Request::unknown_option;
  std::FILE* to = error ? err : out;
  // Fitted to the terminal it goes to, if any, so that no line breaks in the middle of a word.
  const std::string text = fit_to_width(
      error ? std::string(name) + ": unknown option '" + printable(line.unknown) + "'\n" + usage_text(program, name)
            : (line.request == Request::help ? help_text(program, name) : version_text(name)),
      terminal_width(fileno(to)));
  const bool written = std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0;
  if (!written) return 1;
  return error ? 2 : 0;
}

}  // namespace host

#include "host/command_line.h"

#include <cstring>

#ifndef VESK_VERSION
#error "VESK_VERSION must be defined by the build (the project's version)"
#endif

namespace host {
namespace {

constexpr const char* help_body = R"(
A computer-based training tutorial for the VESK automated weather-observing
system: its sensors and data collection, its Operator Interface Device (OID)
and the one-minute screen, SPECI reports and editing, manual mode, archives
and the phone feature. It runs in a window when a display is available and in
the terminal otherwise (at least 80 columns by 25 rows).

Options:
  /?              show the tutorial's own version screen
  --help          show this help and exit
  --version       show the version and exit
Any other argument is ignored.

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
In the window: Alt+Enter switches full screen; closing the window is the
quick exit.

Environment:
  VESK_DISPLAY=sdl|terminal   window or terminal (default: the window when a
                              display is available)
  VESK_COLOURS=24bit|256|16   colours of the terminal, when COLORTERM does not
                              tell (it is often lost over ssh)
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

Request command_line_request(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0) return Request::help;
    if (std::strcmp(argv[i], "--version") == 0) return Request::version;
  }
  return Request::run;
}

std::string help_text(std::string_view program) {
  std::string text = "Usage: ";
  text.append(program).append(" [/?]\n       ").append(program).append(" --help | --version\n");
  return text + help_body;
}

std::string version_text(std::string_view program) {
  return std::string(program) + " (VESK tutorial) " VESK_VERSION "\n";
}

std::optional<int> answer_command_line(int argc, const char* const* argv, std::FILE* out) {
  const Request request = command_line_request(argc, argv);
  if (request == Request::run) return std::nullopt;
  std::string_view program = argc > 0 && argv[0][0] != '\0' ? argv[0] : "vesktut";
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) program.remove_prefix(slash + 1);
  const std::string text = request == Request::help ? help_text(program) : version_text(program);
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return written && std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace host

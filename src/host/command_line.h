// The options every Linux program answers (--help or -h, --version, an error for
// an unknown --option) and the display switches --window and --terminal. They are
// read before any display host starts; every other argument is left to the program
// itself ("/?" shows the tutorial's own version screen).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class Request { run, help, version, unknown_option };

struct CommandLine {
  Request request = Request::run;
  std::string display;  // "sdl" for --window, "terminal" for --terminal (the last one given), else empty
  std::string unknown;  // the option that was not understood, for Request::unknown_option
};

// Reads argv[1..]: the first of --help, -h, --version and an unknown --option decides
// the request; nothing after "--" counts.
CommandLine read_command_line(int argc, const char* const* argv);

// `program` is the name the user typed (vesktut or vesksup).
std::string usage_text(std::string_view program);
std::string help_text(std::string_view program);
std::string version_text(std::string_view program);

// Answers --help or --version on `out`, or an unknown option on `err`, and gives the
// exit status (0, 2 for an unknown option, 1 when the answer could not be written);
// nullopt when the program is to run. Before a run, --window or --terminal becomes
// VESK_DISPLAY for the display host that is about to start.
std::optional<int> answer_command_line(int argc, const char* const* argv, std::FILE* out = stdout,
                                       std::FILE* err = stderr);

}  // namespace host

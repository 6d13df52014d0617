// The options every Linux program answers (--help or -h, --version, an error for
// an unknown --option) and the display switches --window and --terminal. They are
// read before any display host starts; every other argument is left to the program
// itself. vesktut's own "/?" (anywhere in any argument) shows its version screen and
// so wins over every option but the display switches.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class Program { vesktut, vesksup };

enum class Request { run, help, version, unknown_option };

struct CommandLine {
  Request request = Request::run;
  std::string display;  // "sdl" for --window, "terminal" for --terminal (the last one given), else empty
  std::string unknown;  // the option that was not understood, for Request::unknown_option
};

// Reads argv[1..]: the first of --help, -h, --version and an unknown --option decides
// the request (for vesktut, only when no argument holds "/?"); nothing after "--" is
// an option.
CommandLine read_command_line(Program program, int argc, const char* const* argv);

// `name` is the name the user typed.
std::string usage_text(Program program, std::string_view name);
std::string help_text(Program program, std::string_view name);
std::string version_text(std::string_view name);

// Answers --help or --version on `out`, or an unknown option on `err`, and gives the
// exit status (0, 2 for an unknown option, 1 when the answer could not be written);
// nullopt when the program is to run. Before a run, --window or --terminal becomes
// VESK_DISPLAY for the display host that is about to start.
std::optional<int> answer_command_line(Program program, int argc, const char* const* argv, std::FILE* out = stdout,
                                       std::FILE* err = stderr);

}  // namespace host

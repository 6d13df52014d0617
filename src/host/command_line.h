// The two options every Linux program answers, --help and --version. They are
// answered on standard output before any display host starts; every other
// argument is left to the program itself ("/?" shows the tutorial's own
// version screen).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class Request { run, help, version };

// Whichever of --help and --version comes first among argv[1..]; nothing after "--" counts.
Request command_line_request(int argc, const char* const* argv);

// `program` is the name the user typed (vesktut or vesksup).
std::string help_text(std::string_view program);
std::string version_text(std::string_view program);

// Answers --help or --version on `out` and gives the exit status (1 when `out`
// could not be written); nullopt when the program is to run.
std::optional<int> answer_command_line(int argc, const char* const* argv, std::FILE* out = stdout);

}  // namespace host

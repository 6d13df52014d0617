// The command line: any arguments either run the program (nothing written, a
// display switch passed on as VESK_DISPLAY) or answer --help, --version or an
// unknown option, whichever comes first before "--", with the text for the
// program's name as typed (its last path part), an unknown option on the error
// stream with status 2. The rules are vesksup's when argv[0] names it, else vesktut's.
//
// Input: the arguments, argv[0] first, separated by NUL bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_line.h"
#include "host/message.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
  std::abort();
}

// A stream into memory.
struct Written {
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* file = open_memstream(&buffer, &length);
  ~Written() {
    if (file != nullptr) std::fclose(file);
    std::free(buffer);
  }
  std::string text() {
    std::fflush(file);
    return std::string(buffer, length);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  for (std::string_view rest(reinterpret_cast<const char*>(data), size); !rest.empty() && args.size() < 64;) {
    const std::size_t end = rest.find('\0');
    args.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  std::string_view name = argc > 0 && !args[0].empty() ? std::string_view(args[0]) : "vesktut";
  name.remove_prefix(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
  const host::Program program = name == "vesksup" ? host::Program::vesksup : host::Program::vesktut;

  Written out, err;
  unsetenv("VESK_DISPLAY");
  const std::optional<int> status = host::answer_command_line(program, argc, argv.data(), out.file, err.file);
  const std::string display = std::getenv("VESK_DISPLAY") != nullptr ? std::getenv("VESK_DISPLAY") : "";
  unsetenv("VESK_DISPLAY");

  const host::CommandLine line = host::read_command_line(program, argc, argv.data());
  std::string expected_out, expected_err;
  std::optional<int> expected_status = 0;
  switch (line.request) {
    case host::Request::run:
      expected_status = std::nullopt;
      if (display != line.display) fail("the display switch is not passed on", display);
      break;
    case host::Request::help:
      expected_out = host::help_text(program, name);
      break;
    case host::Request::version:
      expected_out = host::version_text(name);
      break;
    case host::Request::unknown_option:
      if (!line.unknown.starts_with("--")) fail("an unknown option that is no option", line.unknown);
      expected_err = std::string(name) + ": unknown option '" + host::printable(line.unknown) + "'\n" +
                     host::usage_text(program, name);
      expected_status = 2;
      break;
  }
  if (line.display != "" && line.display != "sdl" && line.display != "terminal") fail("odd display", line.display);
  if (status != expected_status) fail("wrong status", out.text() + err.text());
  if (out.text() != expected_out || err.text() != expected_err)
    fail("the answer is not the text for the request", out.text() + err.text());
  return 0;
}

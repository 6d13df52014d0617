// --help and --version: which arguments ask for them, and what gets printed.
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <vector>

namespace {

using host::Request;

struct Argv {
  std::vector<const char*> args;
  Argv(std::initializer_list<const char*> list) : args(list) {}
  int argc() const { return static_cast<int>(args.size()); }
  const char* const* argv() const { return args.data(); }
};

// Runs answer_command_line into a temporary file and returns the status and what it wrote.
std::pair<std::optional<int>, std::string> answer(const Argv& a) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
  const auto status = host::answer_command_line(a.argc(), a.argv(), file.get());
  std::rewind(file.get());
  std::string text;
  for (int c; (c = std::fgetc(file.get())) != EOF;) text += static_cast<char>(c);
  return {status, text};
}

TEST(CommandLine, OnlyTheLongOptionsBeforeADoubleDashAreAnswered) {
  struct Case {
    Argv argv;
    Request expected;
  };
  const Case cases[] = {
      {{"vesktut"}, Request::run},
      {{"vesktut", "/?"}, Request::run},
      {{"vesktut", "--help"}, Request::help},
      {{"vesktut", "/?", "--version"}, Request::version},
      {{"vesktut", "--version", "--help"}, Request::version},
      {{"vesktut", "--help", "--version"}, Request::help},
      {{"vesktut", "--", "--help"}, Request::run},
      {{"vesktut", "--helpme", "-h", "--HELP", "help"}, Request::run},
      {{"--help"}, Request::run},  // argv[0] is the program, never an option
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* a : c.argv.args) line += std::string(a) + " ";
    EXPECT_EQ(host::command_line_request(c.argv.argc(), c.argv.argv()), c.expected) << line;
  }
}

TEST(CommandLine, HelpNamesTheProgramTypedAndEverySettingAndKeyAlternative) {
  const auto [status, text] = answer({"/usr/local/bin/vesksup", "--help"});
  ASSERT_EQ(status, 0);
  EXPECT_EQ(text.rfind("Usage: vesksup [/?]\n       vesksup --help | --version\n", 0), 0u) << text;
  for (const char* needle :
       {"VESK_DISPLAY=sdl|terminal", "VESK_COLOURS=24bit|256|16", "VESK_MUTE=1", "VESK_NO_BLINK=1", "VESK_SCALE=N",
        "VESK_FULLSCREEN=1", "VESK_ASPECT=4:3|square", "SDL_VIDEODRIVER", "Esc 2 for F2", "Esc 7 for F7",
        "Esc 0 for F10", "Esc - for F11", "Esc = for F12", "Alt+Enter"})
    EXPECT_NE(text.find(needle), std::string::npos) << needle;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << "too wide for an 80-column terminal: " << text.substr(start, end - start);
}

TEST(CommandLine, VersionIsOneLineWithTheProgramAndItsVersion) {
  const auto [status, text] = answer({"vesktut", "--version"});
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(vesktut \(VESK tutorial\) \d+\.\d+\.\d+\n)"))) << text;
}

TEST(CommandLine, ARunPrintsNothingAndAFailedWriteIsAFailure) {
  const auto [status, text] = answer({"vesktut", "/?"});
  EXPECT_EQ(status, std::nullopt);
  EXPECT_EQ(text, "");

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "w"), std::fclose);
  ASSERT_NE(full, nullptr);
  const Argv a{"vesktut", "--help"};
  EXPECT_EQ(host::answer_command_line(a.argc(), a.argv(), full.get()), 1);
}

}  // namespace

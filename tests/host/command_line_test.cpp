// The options answered before a run (--help, -h, --version, unknown --options), the
// display switches, and what gets printed where.
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <vector>

namespace {

using host::Program;
using host::Request;

// Feeds argument lists to the command line reader and checks both its decision and the text it
// prints. Argv stands in for what main receives; it keeps only pointers, so the strings must
// outlive it, as literals do. read_command_line is checked on its own against a table, while the
// answer helper runs answer_command_line with temporary files as its two streams. A returned
// status means the program should exit with it, and no status means that the run goes on. A
// display switch is passed on through the environment, so the test for it puts the old setting
// back.
struct Argv {
  std::vector<const char*> args;
  // Not explicit, so that a plain brace list can stand for an Argv in the case tables and in calls
  // to answer.
  Argv(std::initializer_list<const char*> list) : args(list) {}
  int argc() const { return static_cast<int>(args.size()); }
  const char* const* argv() const { return args.data(); }
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string contents(std::FILE* file) {
  // Writing left the position at the end of the file; without going back nothing would be read.
  std::rewind(file);
  std::string text;
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

struct Answer {
  std::optional<int> status;
  std::string out, err;
};

// Runs answer_command_line with standard output and error in temporary files.
Answer answer(const Argv& a, Program program = Program::vesktut) {
  File out(std::tmpfile(), std::fclose), err(std::tmpfile(), std::fclose);
  const auto status = host::answer_command_line(program, a.argc(), a.argv(), out.get(), err.get());
  return {status, contents(out.get()), contents(err.get())};
}

TEST(CommandLine, TheFirstAnsweredOptionBeforeADoubleDashDecidesAndTheLastDisplaySwitchHolds) {
  struct Case {
    Argv argv;
    Request request;
    std::string display, unknown;
    Program program = Program::vesktut;
  };
  const Case cases[] = {
      {{"vesktut"}, Request::run, "", ""},
      {{"vesktut", "--help"}, Request::help, "", ""},
      {{"vesktut", "-h"}, Request::help, "", ""},
      {{"vesktut", "--version", "--help"}, Request::version, "", ""},
      {{"vesktut", "-h", "--version"}, Request::help, "", ""},
      {{"vesktut", "--", "--help", "--x"}, Request::run, "", ""},
      {{"vesktut", "-x", "-", "help", "-help", "/h"}, Request::run, "", ""},  // the tutorial's own
      {{"vesktut", "--x"}, Request::unknown_option, "", "--x"},
      {{"vesktut", "--helpme", "--help"}, Request::unknown_option, "", "--helpme"},
      {{"vesktut", "--HELP"}, Request::unknown_option, "", "--HELP"},
      {{"vesktut", "--help", "--x"}, Request::help, "", ""},
      {{"vesktut", "--terminal"}, Request::run, "terminal", ""},
      {{"vesktut", "--window", "--terminal"}, Request::run, "terminal", ""},
      {{"vesktut", "--terminal=yes"}, Request::unknown_option, "", "--terminal=yes"},
      {{"vesktut", "--", "--terminal"}, Request::run, "", ""},
      {{"--help"}, Request::run, "", ""},  // argv[0] is the program, never an option
      // vesktut's "/?" anywhere shows the version screen: only the display switches still count.
      {{"vesktut", "/?"}, Request::run, "", ""},
      {{"vesktut", "/?", "--version"}, Request::run, "", ""},
      {{"vesktut", "--help", "--x", "run/?now"}, Request::run, "", ""},
      {{"vesktut", "--x/?", "--window"}, Request::run, "sdl", ""},
      {{"vesktut", "--terminal", "--help", "--", "/?"}, Request::run, "terminal", ""},
      // vesksup has no "/?" of its own.
      {{"vesksup", "/?", "--help"}, Request::help, "", "", Program::vesksup},
      {{"vesksup", "/?", "--x/?"}, Request::unknown_option, "", "--x/?", Program::vesksup},
      {{"vesksup", "/?", "--window"}, Request::run, "sdl", "", Program::vesksup},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* a : c.argv.args) line += std::string(a) + " ";
    const host::CommandLine read = host::read_command_line(c.program, c.argv.argc(), c.argv.argv());
    EXPECT_EQ(read.request, c.request) << line;
    EXPECT_EQ(read.display, c.display) << line;
    EXPECT_EQ(read.unknown, c.unknown) << line;
  }
}

TEST(CommandLine, HelpAndItsShortFormNameTheProgramTypedAndEverySettingAndKeyAlternative) {
  const auto help = answer({"/usr/local/bin/vesktut", "--help"});
  ASSERT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: vesktut [--window | --terminal] [/?]\n       vesktut --help | --version\n", 0), 0u)
      << help.out;
  for (const char* needle : {"/?", "--window", "--terminal", "-h, --help", "VESK_DISPLAY=sdl|terminal",
                             "VESK_COLOURS=24bit|256|16", "VESK_MUTE=1", "VESK_NO_BLINK=1", "VESK_SCALE=N",
                             "VESK_FULLSCREEN=1", "VESK_ASPECT=4:3|square", "SDL_VIDEODRIVER", "Esc 2 for F2",
                             "Esc 7 for F7", "Esc 0 for F10", "Esc - for F11", "Esc = for F12", "Alt+Enter"})
    EXPECT_NE(help.out.find(needle), std::string::npos) << needle;
  std::size_t start = 0;
  for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << "too wide for an 80-column terminal: " << help.out.substr(start, end - start);

  const auto short_form = answer({"vesktut", "-h"});
  EXPECT_EQ(short_form.status, 0);
  EXPECT_EQ(short_form.out, help.out);
}

// vesksup's "/?" is no option (started by hand, it hands over to vesktut): its help
// offers none, and says where the tutorial starts.
TEST(CommandLine, VesksupsHelpOffersNoVersionScreen) {
  const auto help = answer({"./vesksup", "-h"}, Program::vesksup);
  ASSERT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: vesksup [--window | --terminal]\n       vesksup --help | --version\n", 0), 0u)
      << help.out;
  EXPECT_EQ(help.out.find("/?"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("hands over to vesktut"), std::string::npos) << help.out;
  const std::string options = help.out.substr(help.out.find("\n  --window"));
  EXPECT_TRUE(answer({"vesktut", "-h"}).out.ends_with(options)) << "the options on are vesktut's";
}

TEST(CommandLine, VersionIsOneLineWithTheProgramAndItsVersion) {
  const auto version = answer({"vesktut", "--version"});
  ASSERT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(vesktut \(VESK tutorial\) \d+\.\d+\.\d+\n)"))) << version.out;
}

TEST(CommandLine, AnUnknownOptionIsOneLineOfErrorAndTheUsageOnStandardErrorWithStatusTwo) {
  const auto unknown = answer({"./vesktut", "--x"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "vesktut: unknown option '--x'\n" + host::usage_text(Program::vesktut, "vesktut"));
}

TEST(CommandLine, ARunPrintsNothingAndADisplaySwitchBecomesTheDisplaySetting) {
  const char* before = std::getenv("VESK_DISPLAY");
  const std::string saved = before ? before : "";
  setenv("VESK_DISPLAY", "sdl", 1);

  const auto plain = answer({"vesktut", "/?"});
  EXPECT_EQ(plain.status, std::nullopt);
  EXPECT_EQ(plain.out + plain.err, "");
  EXPECT_STREQ(std::getenv("VESK_DISPLAY"), "sdl");  // without a switch the environment holds

  const auto terminal = answer({"vesktut", "--terminal", "--x", "/?"});
  EXPECT_EQ(terminal.status, std::nullopt);
  EXPECT_EQ(terminal.out + terminal.err, "");
  EXPECT_STREQ(std::getenv("VESK_DISPLAY"), "terminal");

  EXPECT_EQ(answer({"vesktut", "--window"}).status, std::nullopt);
  EXPECT_STREQ(std::getenv("VESK_DISPLAY"), "sdl");

  if (before)
    setenv("VESK_DISPLAY", saved.c_str(), 1);
  else
    unsetenv("VESK_DISPLAY");
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure) {
  File full(std::fopen("/dev/full", "w"), std::fclose);
  ASSERT_NE(full, nullptr);
  for (const Argv& a : {Argv{"vesktut", "--help"}, Argv{"vesktut", "--version"}, Argv{"vesktut", "--x"}})
    EXPECT_EQ(host::answer_command_line(Program::vesktut, a.argc(), a.argv(), full.get(), full.get()), 1) << a.args[1];
}

}  // namespace

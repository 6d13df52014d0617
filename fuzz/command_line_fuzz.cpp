// The command line: any arguments either run the program (nothing written) or
// answer --help or --version, whichever comes first before "--", with the text
// for the program's name as typed (its last path part).
//
// Input: the arguments, argv[0] first, separated by NUL bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_line.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
  std::abort();
}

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

  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&buffer, &length);
  if (out == nullptr) fail("open_memstream", "");
  const std::optional<int> status = host::answer_command_line(argc, argv.data(), out);
  std::fclose(out);
  const std::string written(buffer, length);
  std::free(buffer);

  const host::Request request = host::command_line_request(argc, argv.data());
  std::string_view name = argc > 0 && !args[0].empty() ? std::string_view(args[0]) : "vesktut";
  name.remove_prefix(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
  const std::string expected = request == host::Request::help      ? host::help_text(name)
                               : request == host::Request::version ? host::version_text(name)
                                                                   : "";
  if (status.has_value() == (request == host::Request::run)) fail("run or answer, not both", written);
  if (status && *status != 0) fail("a written answer reports a failure", written);
  if (written != expected) fail("the answer is not the text for the request", written);
  return 0;
}

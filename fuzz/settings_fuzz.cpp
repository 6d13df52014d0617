// The VESK_* settings: any values give settings in their ranges, and each value
// that is ignored is reported as one line of printable text, whatever bytes the
// value held (the report goes to the user's terminal).
//
// Input: the values of VESK_MUTE, VESK_NO_BLINK, VESK_FULLSCREEN, VESK_SCALE,
// VESK_ASPECT, VESK_COLOURS and COLORTERM separated by NUL bytes; a variable
// past the last value is not set.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/settings.h"
#include "host/terminal/renderer.h"

namespace {

constexpr std::array<const char*, 7> names = {"VESK_MUTE",   "VESK_NO_BLINK", "VESK_FULLSCREEN", "VESK_SCALE",
                                              "VESK_ASPECT", "VESK_COLOURS",  "COLORTERM"};

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::string, names.size()> values;
  std::size_t set = 0;
  for (std::string_view rest(reinterpret_cast<const char*>(data), size); set < names.size() && !rest.empty(); ++set) {
    const std::size_t end = rest.find('\0');
    values[set] = std::string(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  const host::Environment env = [&](const char* name) -> const char* {
    for (std::size_t i = 0; i < set; ++i)
      if (std::strcmp(name, names[i]) == 0) return values[i].c_str();
    return nullptr;
  };

  const host::SettingsRead read = host::read_settings(env);
  if (read.settings.scale < 0 || read.settings.scale > host::max_scale)
    fail("scale out of range", std::to_string(read.settings.scale));
  for (const std::string& problem : read.problems)
    for (const char c : problem)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        fail("a reported problem is not one line of printable text", problem);
  if (!(host::read_settings(env).settings == read.settings)) fail("the same values read differently", "");
  host::terminal::choose_colour_depth(env("VESK_COLOURS"), env("COLORTERM"),
                                      host::terminal::TerminalEntry{true, 8, false});
  return 0;
}

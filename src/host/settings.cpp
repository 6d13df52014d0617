#include "host/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/message.h"

namespace host {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "1", "yes", "true", "on" or "0", "no", "false", "off", "" (any case).
std::optional<bool> parse_switch(std::string_view text) {
  const std::string word = lower(text);
  if (word == "1" || word == "yes" || word == "true" || word == "on") return true;
  if (word.empty() || word == "0" || word == "no" || word == "false" || word == "off") return false;
  return std::nullopt;
}

std::optional<int> parse_scale(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "2x" yields 2 without an error;
  // comparing `end` rejects it. A number too big for int comes back as an error.
  if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > max_scale) return std::nullopt;
  return value;
}

void read_switch(const Environment& env, const char* name, bool& out, std::vector<std::string>& problems) {
  const char* value = env(name);
  if (value == nullptr) return;
  if (const auto on = parse_switch(value)) {
    out = *on;
  } else {
    problems.push_back(std::string(name) + "=" + printable(value) + " ignored: use 1 or 0");
  }
}

}  // namespace

SettingsRead read_settings(const Environment& env) {
  SettingsRead read;
  read_switch(env, "VESK_MUTE", read.settings.mute, read.problems);
  read_switch(env, "VESK_NO_BLINK", read.settings.no_blink, read.problems);
  read_switch(env, "VESK_FULLSCREEN", read.settings.fullscreen, read.problems);
  if (const char* value = env("VESK_SCALE"); value != nullptr && *value != '\0') {
    if (const auto scale = parse_scale(value)) {
      read.settings.scale = *scale;
    } else {
      read.problems.push_back("VESK_SCALE=" + printable(value) + " ignored: use a whole number from 1 to " +
                              std::to_string(max_scale));
    }
  }
  if (const char* value = env("VESK_ASPECT"); value != nullptr && *value != '\0') {
    const std::string word = lower(value);
    if (word == "4:3") {
      read.settings.aspect = Aspect::four_by_three;
    } else if (word == "square") {
      read.settings.aspect = Aspect::square;
    } else {
      read.problems.push_back("VESK_ASPECT=" + printable(value) + " ignored: use 4:3 or square");
    }
  }
  if (const char* value = env("VESK_COLOURS"); value != nullptr && *value != '\0') {
    static constexpr std::string_view depths[] = {"24bit", "256", "16"};
    if (const auto* depth = std::ranges::find(depths, std::string_view(value)); depth != std::end(depths)) {
      read.settings.colours = *depth;  // the table's own text: it lasts
    } else {
      read.problems.push_back("VESK_COLOURS=" + printable(value) + " ignored: use 24bit, 256 or 16");
    }
  }
  return read;
}

SettingsRead read_settings() {
  return read_settings([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace host

/*
 * Builds an identifier from any text: letters and digits are copied, other characters are spelled
 * out as words or hex, and single underscores stand between the parts.
 */
#include "support/case_name.h"

#include <cstdio>

namespace testing_support {

namespace {

bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string key_word(char c) {
  switch (c) {
    case ' ':
      return "blank";
    case '\r':
      return "Enter";
    case '\b':
      return "Backspace";
    case '\x1b':
      return "Esc";
    default:
      break;
  }
  if (std::string_view("/:-_.,").find(c) != std::string_view::npos) return "";  // only a separator
  char hex[4];
  std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
  return hex;
}

}  // namespace

std::string case_name(std::string_view text) {
  std::string name;
  // Adds no underscore at the start or after another one, so "12:30" gives "12_30" although both
  // the colon and the 3 after it ask for a separator.
  auto separate = [&name] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_alnum(text[i])) {
      if (i > 0 && !is_alnum(text[i - 1])) separate();
      name += text[i];
    } else {
      separate();
      name += key_word(text[i]);
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "nothing" : name;
}

}  // namespace testing_support

#include "supplement/section3/sky_entry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace supplement::section3 {

namespace {

constexpr std::array<std::string_view, 5> sky_codes = {"VV", "FEW", "SCT", "BKN", "OVC"};

// The height characters read as a decimal number: blanks are skipped, a sign and a
// decimal point are taken, reading stops at the first character that cannot
// continue the number, and no digits at all read as 0.
double decimal_value(std::string_view text) {
  double value = 0;
  double scale = 0;  // 0 before the decimal point, then 0.1, 0.01, ...
  bool negative = false;
  bool started = false;  // a sign, digit or point has been read
  for (char c : text) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !started) {
      negative = c == '-';
    } else if (c == '.' && scale == 0) {
      scale = 0.1;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        value += (c - '0') * scale;
        scale /= 10;
      }
    } else {
      break;
    }
    started = true;
  }
  return negative ? -value : value;
}

// To the nearest whole number, halves to the even neighbour (the default rounding mode).
long rounded_height(std::string_view text) { return std::lrint(decimal_value(text)); }

std::string trimmed_upper(std::string_view text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(' ');
  std::string out(text.substr(first, last - first + 1));
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

}  // namespace

bool check_sky_entry(std::string_view entry) {
  std::string_view code, height, suffix;
  switch (entry.size()) {
    case 5:
      code = entry.substr(0, 2), height = entry.substr(2, 3);
      break;
    case 6:
      code = entry.substr(0, 3), height = entry.substr(3, 3);
      break;
    case 8:
    case 9:
      code = entry.substr(0, 3), height = entry.substr(3, 3), suffix = entry.substr(6);
      break;
    default:
      return false;
  }
  bool known_code = std::find(sky_codes.begin(), sky_codes.end(), code) != sky_codes.end();
  bool known_suffix = suffix.empty() || suffix == "CB" || suffix == "TCU";
  return known_code && known_suffix && rounded_height(height) >= 1;
}

SkyEntryAnswer answer_sky_entry(std::string_view typed, std::string& field_text) {
  // The typed text replaces the start of the field; the rest of the old text stays.
  std::string entry(typed);
  if (entry.size() < field_text.size()) entry += field_text.substr(entry.size());
  entry = trimmed_upper(entry);

  if (entry == "CLR") return {true, ""};
  if (entry.size() > 3 && entry.starts_with("CLR")) return {false, std::string(improper_after_clr)};
  if (entry == field_text || entry.empty()) return {false, ""};
  if (check_sky_entry(entry)) return {false, ""};
  field_text = entry;
  return {false, std::string(invalid_sky_code) + entry};
}

}  // namespace supplement::section3

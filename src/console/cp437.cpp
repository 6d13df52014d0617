#include "console/cp437.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace console {
namespace {

// Codes 0x00-0x1F and 0x7F-0xFF; 0x20-0x7E are ASCII.
constexpr std::u32string_view low_glyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view high_glyphs =
    U"⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// These sizes keep the indexing in cp437_to_unicode in range: code 0xFF reads high_glyphs[128],
// the last entry.
static_assert(low_glyphs.size() == 32 && high_glyphs.size() == 129);

const std::unordered_map<char32_t, std::uint8_t>& reverse_table() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint8_t> map;
    // Starts at 1 because code 0 also shows a blank, and emplace would keep it in place of 0x20.
    for (int code = 1; code <= 255; ++code)
      map.emplace(cp437_to_unicode(static_cast<std::uint8_t>(code)), static_cast<std::uint8_t>(code));
    // Look-alikes that source texts commonly use for the same glyphs.
    map[U'β'] = 0xE1;
    map[U'μ'] = 0xE6;
    map[U'Ω'] = 0xEA;
    map[U'ϕ'] = 0xED;
    map[U'∅'] = 0xED;
    map[U'∈'] = 0xEE;
    map[U'Σ'] = 0xE4;
    return map;
  }();
  return table;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code) {
  if (code < 0x20) return low_glyphs[code];
  if (code < 0x7F) return code;
  return high_glyphs[code - 0x7F];
}

namespace {

// The length of the multi-byte sequence `utf8` begins with: its lead byte's count, all of them present and all
// but the first continuation bytes; 0 when it is not one.
int sequence_length(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const int length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || static_cast<std::size_t>(length) > utf8.size()) return 0;
  for (int k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(utf8[k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The shortest form of a Unicode scalar value: no overlong sequence, no surrogate, nothing beyond U+10FFFF.
bool well_formed(char32_t cp, int length) {
  constexpr std::array<char32_t, 5> least = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= least[static_cast<std::size_t>(length)] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// CP437 codes of `utf8` into `out`; the reason when a character has none.
std::optional<std::string> convert(std::string_view utf8, std::string& out) {
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return "control character in screen text";
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    const int length = sequence_length(utf8.substr(i));
    if (length == 0) return "malformed UTF-8 in screen text";
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (!well_formed(cp, length)) return "malformed UTF-8 in screen text";
    const auto& table = reverse_table();
    const auto found = table.find(cp);
    if (found == table.end()) return "character not in code page 437: " + std::string(utf8.substr(i, length));
    out.push_back(static_cast<char>(found->second));
    i += length;
  }
  return std::nullopt;
}

}  // namespace

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  if (const auto problem = convert(utf8, out)) throw std::invalid_argument(*problem);
  return out;
}

bool is_screen_text(std::string_view utf8) {
  std::string out;
  return !convert(utf8, out);
}

std::string cp437_to_utf8(std::uint8_t code) {
  // Three bytes are enough, as no glyph lies above U+FFFF. Code 0x80 is U+00C7 and becomes C3 87.
  const char32_t cp = cp437_to_unicode(code);
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

}  // namespace console

// Code page 437: the screen's character set, and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The Unicode character that code page 437 shows for `code` (0x00 as a blank).
char32_t cp437_to_unicode(std::uint8_t code);
// Converts UTF-8 text to CP437 codes; throws std::invalid_argument for a
// character the screen cannot show (a programming error, never a silent '?').
std::string utf8_to_cp437(std::string_view utf8);
// The text converts to CP437 and holds no control character: the screen can show it.
bool is_screen_text(std::string_view utf8);
// UTF-8 for one CP437 code.
std::string cp437_to_utf8(std::uint8_t code);

}  // namespace console

// The 8x14 CP437 screen font, generated at build time from the system's console fonts.
#pragma once

#include <cstdint>

namespace console {

// 14 rows per glyph, bit 7 the leftmost pixel.
extern const std::uint8_t font_8x14[256][14];

}  // namespace console

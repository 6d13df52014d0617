// PNG pictures of the screen and the icon: 8-bit RGB rows, compressed by zlib.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/video_memory.h"

namespace host {

// A PNG file of `width` x `height` pixels given as 0xRRGGBB words, row by row.
std::vector<std::uint8_t> encode_png(std::span<const std::uint32_t> pixels, int width, int height);

// Writes the screen as it looks in the blink phase that shows everything. False when the file cannot be written.
bool write_screen_png(const std::string& path, const console::VideoMemory& vm);

}  // namespace host

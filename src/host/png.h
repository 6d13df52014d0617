// PNG pictures of the screen, written without a library: 8-bit RGB rows in
// stored (uncompressed) deflate blocks, with the zlib and PNG checksums.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/video_memory.h"

namespace host {

std::uint32_t crc32(std::span<const std::uint8_t> bytes);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

// A PNG file of `width` x `height` pixels given as 0xRRGGBB words, row by row.
std::vector<std::uint8_t> encode_png(std::span<const std::uint32_t> pixels, int width, int height);

// Writes the screen as it looks in the blink phase that shows everything. False when the file cannot be written.
bool write_screen_png(const std::string& path, const console::VideoMemory& vm);

}  // namespace host

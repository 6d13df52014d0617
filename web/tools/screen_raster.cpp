// Native tool of the end-to-end test: the raster of a screen the page showed.
//
// Reads the bytes of a video memory (as the page's veskSnapshot() gives them)
// and writes the 640x350 picture that the native display hosts draw of it, as
// raw RGB bytes row by row, in the blink phase that shows everything.
// Usage: screen_raster <video-memory-file> <rgb-out-file>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "host/raster.h"

int main(int argc, char** argv) {
  const bool phase_given = argc == 4;
  if ((argc != 3 && !phase_given) ||
      (phase_given && std::strcmp(argv[3], "on") != 0 && std::strcmp(argv[3], "off") != 0)) {
    std::fprintf(stderr, "usage: screen_raster <video-memory-file> <rgb-out-file> [on|off]\n");
    return 2;
  }
  const bool blink_on = !phase_given || std::strcmp(argv[3], "on") == 0;
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto vm = std::make_unique<console::VideoMemory>();
  if (bytes.size() != sizeof *vm) {
    std::fprintf(stderr, "screen_raster: %zu bytes, a video memory has %zu\n", bytes.size(), sizeof *vm);
    return 1;
  }
  std::memcpy(static_cast<void*>(vm.get()), bytes.data(), bytes.size());
  if (vm->magic != console::video_memory_magic) {
    std::fprintf(stderr, "screen_raster: not a video memory\n");
    return 1;
  }
  std::vector<std::uint32_t> picture(host::raster_pixels);
  host::render(*vm, blink_on, std::span<std::uint32_t, host::raster_pixels>(picture.data(), host::raster_pixels));
  std::vector<unsigned char> rgb;
  rgb.reserve(picture.size() * 3);
  for (const std::uint32_t p : picture) {
    rgb.push_back(static_cast<unsigned char>(p >> 16));
    rgb.push_back(static_cast<unsigned char>(p >> 8));
    rgb.push_back(static_cast<unsigned char>(p));
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return out ? 0 : 1;
}

// A display host attaches to whatever video memory it is handed and renders it:
// the attach refuses a file of the wrong size or without the magic number, and
// the window's raster, the terminal renderer and the screen text never read out
// of bounds, whatever the cells, palette, cursor, pointer and pixels hold.
//
// Input: a first byte choosing the file (bits 0-1: 0 as the host makes it, 1
// without the magic number, 2 a byte short, 3 a byte long), the terminal's
// colours (bits 2-3) and the blink phase (bit 4), then the bytes of the video
// memory after its magic number up to the pixels, then bytes tiled over the pixels.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host_link.h"
#include "host/raster.h"
#include "host/screen_text.h"
#include "host/terminal/renderer.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::vector<std::uint8_t> video_bytes(const std::uint8_t* data, std::size_t size) {
  // The whole memory file (the video memory and the terminal's restore data after it); the
  // input fills the video memory from its change counter on.
  std::vector<std::uint8_t> bytes(sizeof(host::LinkMemory));
  new (bytes.data()) host::LinkMemory{};
  constexpr std::size_t first = offsetof(console::VideoMemory, changes);
  constexpr std::size_t pixels = offsetof(console::VideoMemory, pixels);
  const std::size_t head = std::min(size, pixels - first);
  std::memcpy(bytes.data() + first, data, head);
  if (size > head)
    for (std::size_t i = pixels, j = head; i < sizeof(console::VideoMemory); ++i, j = j + 1 < size ? j + 1 : head)
      bytes[i] = data[j];
  return bytes;
}

// Renders as both hosts do, in colours of `depth` for the terminal, from blink phase `blink_on` to the other.
void render_everything(const console::VideoMemory& vm, host::terminal::ColourDepth depth, bool blink_on) {
  static std::array<std::uint32_t, host::raster_pixels> frame;
  host::render(vm, blink_on, frame);
  static host::TextScreen before, after;
  if (host::copy_text_screen(vm, blink_on, before) && host::copy_text_screen(vm, !blink_on, after))
    host::render_changes(before, after, frame);
  host::blink_matters(vm);
  const std::string text = host::screen_text(vm);
  if (text.size() > 25 * (80 * 3 + 1)) fail("screen text longer than 25 rows of 80 characters");
  host::terminal::Renderer renderer(depth);
  renderer.update(vm, blink_on);
  if (!renderer.update(vm, blink_on).empty()) fail("the terminal renderer redraws a screen that did not change");
  renderer.update(vm, !blink_on);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int variant = data[0] % 4;
  std::vector<std::uint8_t> bytes = video_bytes(data + 1, size - 1);
  if (variant == 1) bytes[0] ^= 0xFF;
  if (variant == 2) bytes.pop_back();
  if (variant == 3) bytes.push_back(0);

  const int fd = memfd_create("vesk-video-fuzz", MFD_CLOEXEC);
  if (fd < 0) fail("memfd_create");
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("write");
  std::optional<host::SharedVideo> video = host::SharedVideo::attach(fd);  // owns fd when attached
  if (video.has_value() != (variant == 0))
    fail(variant == 0 ? "a sound video memory is refused" : "a bad one is taken");
  constexpr host::terminal::ColourDepth depths[] = {
      host::terminal::ColourDepth::rgb24, host::terminal::ColourDepth::indexed256, host::terminal::ColourDepth::ansi16};
  if (video)
    render_everything(video->video(), depths[(data[0] >> 2) % 3], (data[0] & 16) != 0);
  else
    close(fd);
  return 0;
}

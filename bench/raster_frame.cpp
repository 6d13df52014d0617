// Time to draw one full frame: the 640x350 raster in text mode and in mode 9,
// and the terminal renderer's full redraw and its no-change pass. Each figure is the
// median of seven batches.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "host/raster.h"
#include "host/terminal/renderer.h"

namespace {

// The median over seven batches of `calls` calls, in microseconds per call (a busy machine
// slows some batches; the median keeps them out).
template <typename Work>
double microseconds_per_call(int calls, Work&& work) {
  std::array<double, 7> batches{};
  for (double& batch : batches) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) work(i);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    batch = spent.count() / calls;
  }
  std::sort(batches.begin(), batches.end());
  return batches[batches.size() / 2];
}

}  // namespace

int main() {
  auto vm = std::make_unique<console::VideoMemory>();
  auto frame = std::make_unique<std::array<std::uint32_t, host::raster_pixels>>();
  std::mt19937 random(1);
  for (auto& row : vm->cells) {
    for (console::Cell& cell : row) {
      cell = console::Cell{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() % 16),
                           static_cast<std::uint8_t>(random() % 16), static_cast<std::uint8_t>(random() % 8 == 0)};
    }
  }
  for (auto& row : vm->pixels) {
    for (std::uint8_t& pixel : row) pixel = static_cast<std::uint8_t>(random() % 16);
  }
  vm->cursor.visible = 1;
  vm->mouse.shown = 1;

  volatile std::uint32_t sink = 0;  // keeps the work from being optimised away
  const double text = microseconds_per_call(2000, [&](int i) {
    host::render(*vm, i % 2 == 0, *frame);
    sink = sink + (*frame)[i % host::raster_pixels];
  });
  vm->mode = console::ScreenMode::graphics;
  const double graphics = microseconds_per_call(2000, [&](int i) {
    host::render(*vm, true, *frame);
    sink = sink + (*frame)[i % host::raster_pixels];
  });
  std::printf("raster, text mode:      %8.1f us per frame\n", text);
  std::printf("raster, mode 9:         %8.1f us per frame\n", graphics);
  std::printf("RESULT|raster, 640x350 frame, text mode|0.5 ms|%.3f ms|%s\n", text / 1000, text < 500 ? "pass" : "MISS");
  std::printf("RESULT|raster, 640x350 frame, mode 9|0.5 ms|%.3f ms|%s\n", graphics / 1000,
              graphics < 500 ? "pass" : "MISS");

  for (console::ScreenMode mode : {console::ScreenMode::text, console::ScreenMode::graphics}) {
    vm->mode = mode;
    std::size_t bytes = 0;
    host::terminal::Renderer renderer(host::terminal::ColourDepth::rgb24);
    const double full = microseconds_per_call(200, [&](int) {
      renderer.invalidate();
      bytes = renderer.update(*vm, true).size();
    });
    const double unchanged = microseconds_per_call(
        200, [&](int) { sink = sink + static_cast<std::uint32_t>(renderer.update(*vm, true).size()); });
    std::printf("terminal, %s: full redraw %8.1f us (%zu bytes), unchanged frame %6.1f us\n",
                mode == console::ScreenMode::text ? "text  " : "mode 9", full, bytes, unchanged);
  }
  return 0;
}

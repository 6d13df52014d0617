#include "page_device.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "console/cp437.h"
#include "host/raster.h"

namespace {

console::VideoMemory screen;
std::array<std::uint32_t, host::raster_pixels> raster;
bool adopted = false;  // the screen came from the program that chained to this one
// The text screen the raster shows, when it shows one drawn by vesk_render_changes.
host::TextScreen drawn_text, next_text;
bool drawn_is_text = false;
// The part of the raster the last vesk_render_changes redrew: left, top, width, height in pixels.
std::array<int, 4> redrawn{};

}  // namespace

// ---- what the page calls: the screen, read straight from this module's memory ----
extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* vesk_video() { return reinterpret_cast<std::uint8_t*>(&screen); }
EMSCRIPTEN_KEEPALIVE int vesk_video_size() { return sizeof screen; }
EMSCRIPTEN_KEEPALIVE std::uint8_t* vesk_cells() { return &screen.cells[0][0].code; }
EMSCRIPTEN_KEEPALIVE int vesk_cell_size() { return sizeof(console::Cell); }
EMSCRIPTEN_KEEPALIVE std::uint32_t vesk_changes() { return screen.changes.load(std::memory_order_relaxed); }
EMSCRIPTEN_KEEPALIVE int vesk_unicode(int code) {
  return static_cast<int>(console::cp437_to_unicode(static_cast<std::uint8_t>(code)));
}
// Brings the raster up to the screen in the given blink phase, redrawing only the text cells that look
// different (everything in mode 9, or with `all`); vesk_redrawn() then tells which part changed. The
// picture is 640x350 words 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE std::uint32_t* vesk_render_changes(int blink_on, int all) {
  redrawn = {0, 0, host::raster_width, host::raster_height};
  if (!host::copy_text_screen(screen, blink_on != 0, next_text)) {
    drawn_is_text = false;
    host::render(screen, blink_on != 0, raster);
    return raster.data();
  }
  if (all != 0 || !drawn_is_text) {
    host::render(next_text, raster);
  } else {
    int top = console::text_rows, bottom = -1, left = console::text_cols, right = -1;
    for (const host::CellAt& cell : host::render_changes(drawn_text, next_text, raster)) {
      top = std::min(top, cell.row), bottom = std::max(bottom, cell.row);
      left = std::min(left, cell.col), right = std::max(right, cell.col);
    }
    redrawn = bottom < 0 ? std::array<int, 4>{}
                         : std::array<int, 4>{left * console::glyph_width, top * console::glyph_height,
                                              (right - left + 1) * console::glyph_width,
                                              (bottom - top + 1) * console::glyph_height};
  }
  std::swap(drawn_text, next_text);
  drawn_is_text = true;
  return raster.data();
}
EMSCRIPTEN_KEEPALIVE int* vesk_redrawn() { return redrawn.data(); }
EMSCRIPTEN_KEEPALIVE int vesk_adopted_screen() { return adopted ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int vesk_blink_matters() { return host::blink_matters(screen) ? 1 : 0; }
// How far the trainee got: the sections done (bit n-1 for section n) and the section in progress.
EMSCRIPTEN_KEEPALIVE int vesk_sections_done() { return screen.progress.sections_done; }
EMSCRIPTEN_KEEPALIVE int vesk_section_in_progress() { return screen.progress.section_in_progress; }

}  // extern "C"

// ---- what this module asks of the page (page.js, Module.veskHost) ----
// clang-format off
EM_ASYNC_JS(void, page_sleep, (int ms), { await Module.veskHost.sleep(ms); });
EM_JS(int, page_has_event, (), { return Module.veskHost.hasEvent() ? 1 : 0; });
// Writes kind, code, scan, buttons, x, y as six words at `out`.
EM_JS(int, page_take_event, (int* out), {
  const e = Module.veskHost.takeEvent();
  if (!e) return 0;
  Module.HEAP32.set([e.kind, e.code, e.scan || 0, e.buttons || 0, e.x || 0, e.y || 0], out >> 2);
  return 1;
});
EM_JS(void, page_present, (), { Module.veskHost.present(); });
EM_JS(void, page_tone, (int frequency, int ms), { Module.veskHost.tone(frequency, ms); });
EM_JS(int, page_chain_to, (const char* program, const char* handover, const std::uint8_t* video, int size), {
  return Module.veskHost.chainTo(UTF8ToString(program), UTF8ToString(handover),
                                 Module.HEAPU8.slice(video, video + size)) ? 1 : 0;
});
// Copies the kept screen into `video` when the page has one of exactly `size` bytes.
EM_JS(int, page_take_screen, (std::uint8_t* video, int size), {
  const kept = Module.veskHost.keptScreen;
  if (!kept || kept.length !== size) return 0;
  Module.HEAPU8.set(kept, video);
  return 1;
});
// clang-format on

namespace web {

PageDevice::PageDevice() : vm_(screen) {}

bool PageDevice::adopt_screen() {
  // On the heap: the video memory is near the size of the whole C stack.
  const auto kept = std::make_unique<console::VideoMemory>();
  if (!page_take_screen(reinterpret_cast<std::uint8_t*>(kept.get()), sizeof *kept)) return false;
  if (kept->magic != console::video_memory_magic) return false;
  std::memcpy(static_cast<void*>(&vm_), kept.get(), sizeof *kept);
  vm_.touch();
  adopted = true;
  return true;
}

console::Instant PageDevice::monotonic_now() {
  const std::chrono::duration<double, std::milli> since_start(emscripten_get_now());
  return console::Instant{std::chrono::duration_cast<console::Instant::duration>(since_start)};
}

bool PageDevice::wait_event(console::Instant deadline) {
  for (;;) {
    if (page_has_event()) return true;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - monotonic_now()).count();
    if (left <= 0) return false;
    // The page cuts the sleep short when an event arrives.
    page_sleep(static_cast<int>(std::min<long long>(left, 1 << 30)));
  }
}

std::optional<console::InputEvent> PageDevice::take_event() {
  int e[6];
  if (!page_take_event(e)) return std::nullopt;
  console::InputEvent event;
  event.kind = static_cast<console::InputEvent::Kind>(e[0]);
  event.code = static_cast<std::uint8_t>(e[1]);
  event.scan = static_cast<std::uint8_t>(e[2]);
  event.buttons = static_cast<std::uint8_t>(e[3]);
  event.x = static_cast<std::uint16_t>(std::clamp(e[4], 0, console::screen_width - 1));
  event.y = static_cast<std::uint16_t>(std::clamp(e[5], 0, 199));
  return event;
}

void PageDevice::present() { page_present(); }

void PageDevice::play_tone(int frequency_hz, std::chrono::milliseconds duration) {
  page_tone(frequency_hz, static_cast<int>(duration.count()));
}

void PageDevice::chain_to(const std::string& program_path, const std::string& handover) {
  const std::string name = program_path.substr(program_path.rfind('/') + 1);
  if (!page_chain_to(name.c_str(), handover.c_str(), reinterpret_cast<const std::uint8_t*>(&vm_), sizeof vm_)) return;
  throw ChainStarted{};
}

}  // namespace web

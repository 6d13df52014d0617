// The console's Device inside a web page.
//
// The page (page.js) is the display host: it owns the canvas, the keyboard, the
// mouse and the speaker. The module keeps the video memory; the page reads it
// straight from the module's memory and draws it with the native raster
// (vesk_render below). Input events wait in a queue on the page; a wait sleeps
// through Asyncify until the page wakes it with an event or the deadline passes.
// chain_to hands the hand-over text and the video memory to the page, which
// starts the other module on the same screen.
#pragma once

#include <string>

#include "console/device.h"

namespace web {

// Thrown by chain_to once the page has taken over: this module's program is over.
struct ChainStarted {};

class PageDevice : public console::Device {
 public:
  PageDevice();

  // The screen the page kept from the program that chained to this one; false when none.
  bool adopt_screen();

  console::VideoMemory& video() override { return vm_; }
  bool has_graphics() const override { return true; }
  bool has_mouse() const override { return true; }
  console::TimePoint now() override { return console::wall_clock_now(); }
  console::Instant monotonic_now() override;
  bool wait_event(console::Instant deadline) override;
  std::optional<console::InputEvent> take_event() override;
  void present() override;
  void play_tone(int frequency_hz, std::chrono::milliseconds duration) override;
  // The page knows the modules by name, so every program lies at the root.
  std::string program_directory() const override { return "/"; }
  void chain_to(const std::string& program_path, const std::string& handover) override;

 private:
  console::VideoMemory& vm_;
};

}  // namespace web

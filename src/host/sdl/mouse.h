// The window's mouse events to the console's pointer events.
//
// The buttons are those each SDL event carries, not SDL's state when the event is
// handled: a press and its release that arrive together (a quick click, a
// touchpad tap, a remote desktop) are sent as two events, and the console keeps
// the press until the program has read it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "console/keys.h"
#include "host/sdl/letterbox.h"

namespace host::sdl {

class Mouse {
 public:
  // The event for a motion to `at`; nullopt when the pointer stays in the same place.
  std::optional<console::InputEvent> moved(PointerPosition at);
  // The event for SDL button `button` (SDL_BUTTON_LEFT, ...) pressed or released at `at`;
  // nullopt for buttons the console does not know (middle, extra) that change nothing.
  std::optional<console::InputEvent> button(Uint8 button, bool pressed, PointerPosition at);

 private:
  std::optional<console::InputEvent> changed(PointerPosition at);

  std::uint8_t buttons_ = 0;                      // bit 0 left, bit 1 right
  std::optional<console::InputEvent> last_sent_;  // none yet: the first event always goes
};

}  // namespace host::sdl

/*
 * Turns mouse movement and buttons into console events, both ending in changed, which drops an
 * event equal to the last one sent.
 */
#include "host/sdl/mouse.h"

namespace host::sdl {

std::optional<console::InputEvent> Mouse::moved(PointerPosition at) { return changed(at); }

std::optional<console::InputEvent> Mouse::button(Uint8 button, bool pressed, PointerPosition at) {
  std::uint8_t bit = 0;
  if (button == SDL_BUTTON_LEFT) bit = 1;
  if (button == SDL_BUTTON_RIGHT) bit = 2;
  // Other buttons leave bit at 0 and the state as it was, so they send nothing unless the position
  // changed too.
  buttons_ = static_cast<std::uint8_t>(pressed ? buttons_ | bit : buttons_ & ~bit);
  return changed(at);
}

std::optional<console::InputEvent> Mouse::changed(PointerPosition at) {
  const console::InputEvent event{console::InputEvent::Kind::mouse, 0, 0, buttons_, static_cast<std::uint16_t>(at.x),
                                  static_cast<std::uint16_t>(at.y)};
  if (last_sent_ && last_sent_->x == event.x && last_sent_->y == event.y && last_sent_->buttons == event.buttons) {
    return std::nullopt;
  }
  last_sent_ = event;
  return event;
}

}  // namespace host::sdl

#include "host/sdl/keys.h"

namespace host::sdl {

namespace {

using console::InputEvent;
namespace scan = console::scan;

constexpr auto key = console::key_event;
constexpr auto extended = console::extended_event;
constexpr auto keypad = console::keypad_event;

std::optional<InputEvent> keypad_key(SDL_Scancode scancode) {
  // Relies on SDL numbering keypad 1 to 9 in a row: keypad 7 gives '1' + 6. Its 0 comes after 9
  // and needs a case of its own.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return keypad(static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1)));
  }
  switch (scancode) {
    case SDL_SCANCODE_KP_0:
      return keypad('0');
    case SDL_SCANCODE_KP_PERIOD:
      return keypad('.');
    case SDL_SCANCODE_KP_ENTER:
      return key('\r');
    case SDL_SCANCODE_KP_PLUS:
      return key('+');
    case SDL_SCANCODE_KP_MINUS:
      return key('-');
    case SDL_SCANCODE_KP_MULTIPLY:
      return key('*');
    case SDL_SCANCODE_KP_DIVIDE:
      return key('/');
    default:
      return std::nullopt;
  }
}

// The letter (0 for a) of a letter key: the layout's Latin letter, or where the layout puts a letter of another
// script there (Cyrillic, Greek), the Latin letter of the key's place, as the page types it.
std::optional<int> latin_letter(SDL_Scancode scancode, SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return sym - SDLK_a;
  const bool other_script = sym >= 0x80 && (sym & SDLK_SCANCODE_MASK) == 0;
  if (other_script && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return scancode - SDL_SCANCODE_A;
  return std::nullopt;
}

}  // namespace

std::optional<InputEvent> translate_key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 modifiers) {
  if (auto event = keypad_key(scancode)) return event;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  if (const std::optional<int> letter = latin_letter(scancode, sym)) {
    if (ctrl && *letter == 'c' - 'a') return InputEvent{InputEvent::Kind::quit, 0, 0, 0, 0, 0};
    if (ctrl) return key(static_cast<std::uint8_t>(*letter + 1));
    return key(static_cast<std::uint8_t>((shift ? 'A' : 'a') + *letter));
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return extended(static_cast<std::uint8_t>(scan::f1 + (sym - SDLK_F1)));
  switch (sym) {
    case SDLK_F11:
      return extended(scan::f11);
    case SDLK_F12:
      return extended(scan::f12);
    case SDLK_UP:
      return extended(scan::up);
    case SDLK_DOWN:
      return extended(scan::down);
    case SDLK_LEFT:
      return extended(scan::left);
    case SDLK_RIGHT:
      return extended(scan::right);
    case SDLK_HOME:
      return extended(scan::home);
    case SDLK_END:
      return extended(scan::end);
    case SDLK_PAGEUP:
      return extended(scan::page_up);
    case SDLK_PAGEDOWN:
      return extended(scan::page_down);
    case SDLK_INSERT:
      return extended(scan::insert);
    case SDLK_DELETE:
      return extended(scan::del);
    case SDLK_TAB:
      return shift ? extended(scan::shift_tab) : key('\t');
    case SDLK_ESCAPE:
      return key(27);
    case SDLK_BACKSPACE:
      return key('\b');
    case SDLK_RETURN:
      return key('\r');
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> translate_text(char c) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // Bytes of a multi-byte UTF-8 character fall outside this range whether char is signed or not.
  if (c < 0x20 || c > 0x7E || letter) return std::nullopt;
  return key(static_cast<std::uint8_t>(c));
}

}  // namespace host::sdl

// SDL keyboard events to the console's input events.
//
// Keys are read by what they mean (letters by the layout, Shift giving capitals
// whatever the real Caps Lock says, since the console applies the tutorial's own;
// on a layout of another script, such as Cyrillic, by the key's place)
// and the numeric keypad by scancode. Digits and punctuation of the main keys
// come from SDL's text input instead, so the keyboard layout decides them.
#pragma once

#include <SDL.h>

#include <optional>

#include "console/keys.h"

namespace host::sdl {

// The event for a key press; nullopt for keys whose character arrives as text input.
std::optional<console::InputEvent> translate_key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 modifiers);

// The event for one character of text input: printable ASCII except letters (those come as key presses).
std::optional<console::InputEvent> translate_text(char c);

}  // namespace host::sdl

// The window's icon: the picture of the installed application icon, whose pixels
// the build draws into a source file (tools/make_icon_pixels.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace host::sdl {

// Generated: icon_size x icon_size words of 0xRRGGBB, row by row.
extern const int icon_size;
extern const std::uint32_t icon_pixels[];

void set_window_icon(SDL_Window* window);

}  // namespace host::sdl

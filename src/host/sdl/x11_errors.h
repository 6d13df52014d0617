// Errors the X server reports about windows that are gone.
//
// Xlib's default error handler ends the process on any error. A window manager
// that ends takes its frame windows with it, and until the news arrives SDL's
// event pump and the host's own questions still name them (XTranslateCoordinates
// on the frame gives BadWindow): nothing the tutorial can mend, and no reason to
// end it. For the host's whole life such errors are ignored; every other error
// goes on to the handler that was there before.
#pragma once

namespace host::sdl {

// Once SDL's video is up; nothing happens where it does not run on X11.
void ignore_vanished_window_errors();

}  // namespace host::sdl

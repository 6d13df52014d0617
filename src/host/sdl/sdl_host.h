// The window host: the screen in an SDL window, the speaker through SDL audio,
// keys and mouse sent to the program.
//
// The 640x350 picture is scaled to the window at 4:3 (or with square pixels),
// nearest neighbour, letterboxed, in whole multiples where they fit, into the
// window system's own buffer (no OpenGL); Alt+Enter switches full screen, and the
// title names the program that runs and the tutorial's lock keys. A small thread
// sleeps in poll() on the link socket, the program's stderr and a signal pipe and
// turns what arrives into SDL user events, so the window's loop only ever waits
// for SDL events (with the blink deadline while something blinks, and the end of
// the speaker's silence while its device is open) and draws only when a frame
// came or the blink phase turned; only the cells that changed reach the window.
#pragma once

#include "host/session.h"

namespace host::sdl {

// SDL's video starts and would show a window. For a throwaway process: SDL stays running.
bool probe();

// Runs until the program is gone or a signal stops the host; not started when no window can open.
HostEnd run(Session& session);

}  // namespace host::sdl

// Keeps libasound's error lines off the terminal.
//
// Where SDL's ALSA back end is tried and there is no sound card, libasound prints
// each failure to stderr through its own error handler ("ALSA lib pcm.c:...
// Unknown PCM default", eight lines), which SDL leaves as it is. libasound is one
// library per process: a silent handler set on it here, before SDL's audio
// starts, holds for SDL's use of it too. SDL itself says whether audio opened.
#pragma once

namespace host::sdl {

// Once per process; nothing happens where libasound is not installed.
void silence_alsa_errors();

}  // namespace host::sdl

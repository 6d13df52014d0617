// Preloaded by window_probe_crash_test.py: SDL_Init that crashes, as SDL's own Wayland start does on some
// compositors, so that the window's probe meets a crash.
#include <csignal>

extern "C" [[gnu::visibility("default")]] int SDL_Init(unsigned) {
  std::raise(SIGSEGV);
  return -1;
}

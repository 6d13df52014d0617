#include "host/sdl/quiet_alsa.h"

#include <dlfcn.h>

namespace host::sdl {

namespace {

void ignore_error(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void silence_alsa_errors() {
  static const bool done = [] {
    // Kept loaded: SDL loads the same library by the same name and uses it from then on.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    void* symbol = dlsym(library, "snd_lib_error_set_handler");
    if (symbol == nullptr) return false;
    reinterpret_cast<SetErrorHandler>(symbol)(&ignore_error);
    return true;
  }();
  static_cast<void>(done);
}

}  // namespace host::sdl

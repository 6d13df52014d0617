// Xlib calls taken from the libX11 that SDL has loaded already: the window host is not linked with it,
// and where SDL runs without X11 nothing is found and nothing is loaded.
#pragma once

#include <dlfcn.h>

namespace host::sdl {

// The function `name` of the loaded libX11 as a `Function`; null when libX11 is not loaded or lacks it.
template <typename Function>
Function loaded_x11_function(const char* name) {
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  void* symbol = dlsym(library, name);
  dlclose(library);  // still loaded by SDL
  return reinterpret_cast<Function>(symbol);
}

}  // namespace host::sdl

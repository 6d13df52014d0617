#include "host/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "host/sdl/loaded_x11.h"

namespace host::sdl {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previous_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void ignore_vanished_window_errors() {
  const auto set_error_handler = loaded_x11_function<SetErrorHandler>("XSetErrorHandler");
  if (set_error_handler == nullptr) return;
  const ErrorHandler previous = set_error_handler(&on_x_error);
  if (previous != &on_x_error) previous_handler = previous;  // a second start keeps the first one's
}

}  // namespace host::sdl

// The entry point of the window host module (window-host.so): what the launcher
// finds with dlsym. Before SDL starts, D-Bus is told there is no session bus when
// none is set, so SDL's connection attempt fails at once instead of autolaunching
// a bus daemon through dbus-launch found on PATH.
#include <cstdlib>

#include "host/sdl/sdl_host.h"
#include "host/window.h"

namespace {

void no_bus_autolaunch() { setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0); }

bool probe() {
  no_bus_autolaunch();
  return host::sdl::probe();
}

host::HostEnd run(host::Session& session) {
  no_bus_autolaunch();
  return host::sdl::run(session);
}

}  // namespace

extern "C" [[gnu::visibility("default")]] const host::window::Entry vesk_window_entry = {probe, run};

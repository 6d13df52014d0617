// The window host, loaded only where a window is opened.
//
// It lives in a module of its own (window-host.so) that links SDL, at a place fixed
// relative to the running executable's own folder, so the programs start with the
// C and C++ libraries only and SDL's libraries come into the host process alone.
#pragma once

#include "host/session.h"

namespace host::window {

// What the module gives, under the name entry_symbol.
struct Entry {
  bool (*probe)();  // SDL's video starts and would show a window (leaves SDL running)
  HostEnd (*run)(Session& session);
};
inline constexpr const char* entry_symbol = "vesk_window_entry";

// A window can be opened: tried in a throwaway process, so this one never loads SDL; false
// also when the display does not answer within 2 s (a frozen X server accepts and stays silent).
bool available();

// Loads the module and runs the window host; not started when the module cannot be loaded.
HostEnd run(Session& session);

}  // namespace host::window

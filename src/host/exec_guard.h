// A host process starts no program: the programs replace one another by themselves,
// and nothing a library under the host does (SDL's D-Bus autolaunch, an audio server
// spawned on demand) may run anything from PATH or elsewhere.
#pragma once

namespace host {

// From here on execve fails (EPERM) in this process and in every process it forks
// afterwards. False when the kernel refused the filter.
bool forbid_exec();

}  // namespace host

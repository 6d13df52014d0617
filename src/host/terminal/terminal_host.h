// The terminal host: shows the screen on the controlling terminal and sends its
// keys and mouse reports to the program.
//
// It takes /dev/tty into raw mode on the alternate screen with the cursor hidden,
// and sleeps in poll() on the terminal, the link socket, the program's stderr and
// a signal pipe, waking otherwise only for the blink phase and a pending Esc.
// At the start it asks the terminal what keyboard reports it has and switches on
// the best (the progressive keyboard protocol, else modifyOtherKeys) once the
// answers are in, without waiting for them. Where the terminal keeps a stack of
// titles the title shows the tutorial's lock state; where it told its cursor's
// style the cursor takes the screen's shape; both are given back. The terminal
// is restored whenever the host stops, and around a suspension (Ctrl-Z stops the
// whole job); the program restores it from what the host left in the shared
// mapping when the host is killed outright.
#pragma once

#include "host/session.h"

namespace host::terminal {

// A terminal host can run: /dev/tty opens and standard output is a terminal.
bool available();
// Standard input and output are a terminal, but it is not the process's controlling terminal (started by setsid,
// or by su -c, which starts its command in a session of its own): the terminal host cannot run there, as keys
// like Ctrl-C and the terminal's size changes reach only the processes of the terminal's own session.
bool detached();

// Runs until the program is gone (its end of the link closed) or a signal stops the host.
HostEnd run(Session& session);

}  // namespace host::terminal

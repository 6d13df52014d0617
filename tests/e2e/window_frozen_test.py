"""An X server that stops answering (SIGSTOP) while the window is open: a stop signal still ends the host and the
program within 2 s, and a display silent for 5 s while the window has drawing to do (the title screen blinks)
ends both with one line that says so. The server is resumed whatever happens."""
import os
import signal
import subprocess
import sys
import time

from e2e_support import check, children, need, patient, wait_for
from window_support import TITLE_CLOCK, XServer, find_window, showing

need("Xvfb", "xdotool")
PROGRAM = sys.argv[1]
SILENT_LINE = b"vesk: the display has not answered for 5 s; the tutorial ends\n"


def frozen_window(x, stop_with):
    """Starts the tutorial in a window, stops the server, then sends `stop_with` (None: nothing) to the host;
    (exit status, seconds until the host ended, stderr). The program must be gone too."""
    host = subprocess.Popen([PROGRAM], env=x.env, stderr=subprocess.PIPE)
    try:
        showing(x, find_window(x), TITLE_CLOCK)
        program = wait_for("the program under the host", lambda: children(host.pid))[0]
        x.server.send_signal(signal.SIGSTOP)
        began = time.monotonic()  # the display's silence begins here or later
        try:
            if stop_with is not None:
                # A span for the host to reach its next blink (every 267 ms), waiting on the server then.
                time.sleep(0.5)
                began = time.monotonic()
                host.send_signal(stop_with)
            status = host.wait(timeout=patient(20))
            seconds = time.monotonic() - began
        finally:
            x.server.send_signal(signal.SIGCONT)
        check(not os.path.exists("/proc/%d" % program), "the program is still running")
        return status, seconds, host.stderr.read()
    finally:
        if host.poll() is None:
            host.kill()
            host.wait()


def main():
    with XServer() as x:
        for signo in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            status, seconds, _ = frozen_window(x, signo)
            check(status == 128 + signo, "signal %d: exit status %d" % (signo, status))
            check(seconds < patient(2), "signal %d: the host ended after %.1f s" % (signo, seconds))
        status, seconds, stderr = frozen_window(x, None)
        check(status == 1, "silent display: exit status %d" % status)
        check(5 <= seconds < 5 + patient(3), "silent display: the host ended after %.1f s" % seconds)
        check(stderr == SILENT_LINE, "silent display: stderr %r" % stderr)
    print("frozen window end-to-end: all passed")


main()

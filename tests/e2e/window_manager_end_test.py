"""twm (a manager without EWMH) started and ended 20 times while the window is open, by SIGTERM and by SIGKILL in
turn: the tutorial lives through each end (the frames it took with it are no error of the window's) and ends on
F10 with status 0."""
import signal
import subprocess
import sys

from desktop_support import Manager, missing_managers, parent
from e2e_support import check, need, wait_for
from window_support import XServer, ended, find_window, key

need("Xvfb", "xdotool", "xwininfo")
PROGRAM = sys.argv[1]
CYCLES = 20


def main():
    if missing_managers("twm"):
        print("skipped: no twm")
        sys.exit(77)
    with XServer() as x:
        program = subprocess.Popen([PROGRAM], env=x.env, stderr=subprocess.PIPE)
        try:
            window = find_window(x)
            for cycle in range(CYCLES):
                manager = Manager(x, "twm", framing=window)
                manager.end(signal.SIGKILL if cycle % 2 else signal.SIGTERM)
                wait_for("the window back on the root", lambda: parent(x, window) == 0, timeout=10)
                if program.poll() is not None:
                    check(False, "cycle %d: the tutorial ended (%s): %s" % (
                        cycle + 1, program.returncode, program.stderr.read()))
            key(x, window, "F10")
            ended(program, "after %d managers ended" % CYCLES)
        finally:
            if program.poll() is None:
                program.kill()
    print("window manager end end-to-end: all passed")


main()

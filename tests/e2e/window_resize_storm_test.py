"""A resize storm for 30 s while the tutorial has a quarter of one core (three busy loops beside it on the same
core): 60 drag steps a second between 640x480 and 1600x1200, each step a burst of sizes as a manager's drag sends
them, so that the window's event pump never runs dry. The display answers throughout, so the window must not end
(before the watchdog counted words from the server, it ended after 5 s); F10 then ends it with status 0, once it
has caught up."""
import os
import subprocess
import sys
import time

from desktop_support import Manager
from e2e_support import check, guarded, need, patient
from window_support import XServer, find_window, key

need("Xvfb", "xdotool", "taskset", "openbox")
PROGRAM = sys.argv[1]
STORM_S, STEPS_PER_S, SIZES_PER_STEP = 30, 60, 35
BUSY_LOOPS = 3


def step_size(i):
    """Step i's size: from 640x480 to 1600x1200 and back, in a second each way."""
    t = abs((i % (2 * STEPS_PER_S)) - STEPS_PER_S) / STEPS_PER_S
    return round(640 + t * 960), round(480 + t * 720)


def one_second(window, second):
    """xdotool's commands for one second of the storm."""
    commands = []
    for i in range(second * STEPS_PER_S, (second + 1) * STEPS_PER_S):
        w, h = step_size(i)
        for k in range(SIZES_PER_STEP):
            commands += ["windowsize", window, str(w + k), str(h + k)]
        commands += ["sleep", "%.4f" % (0.8 / STEPS_PER_S)]
    return commands


def main():
    pinned = ["taskset", "-c", str(max(os.sched_getaffinity(0)))]
    with XServer(1600, 1200) as x, Manager(x, "openbox"):
        busy = [guarded(subprocess.Popen(pinned + [sys.executable, "-c", "while True: pass"]))
                for _ in range(BUSY_LOOPS)]
        program = subprocess.Popen(pinned + [PROGRAM], env=x.env, stderr=subprocess.PIPE)
        try:
            window = find_window(x, timeout=30)
            began = time.monotonic()
            for second in range(STORM_S):
                x.run("xdotool", *one_second(window, second), check_output=False)
                if program.poll() is not None:
                    check(False, "the window ended after %.1f s of resizing (%d): %s" % (
                        time.monotonic() - began, program.returncode, program.stderr.read()))
                time.sleep(max(0.0, began + second + 1 - time.monotonic()))
            for process in busy:
                process.kill()
            key(x, window, "F10")
            status = program.wait(timeout=patient(90))  # the storm's backlog first, then the 3 s goodbye
            stderr = program.stderr.read()
            check(status == 0 and not stderr, "after the storm: status %d, stderr %r" % (status, stderr))
        finally:
            for process in busy:
                process.kill()
                process.wait()
            if program.poll() is None:
                program.kill()
    print("window resize storm end-to-end: all passed")


main()

"""Full screen and the smallest size under real window managers, each case on an X server of its own, side by
side: openbox and icewm (EWMH), twm (none).
- A manager that ends while the window is full screen leaves no full-screen state behind: the next manager does
  not put the window full screen by itself, and Alt+Enter goes on switching both ways.
- Full screen by the manager's own means (wmctrl): the first Alt+Enter leaves it.
- A maximised window goes full screen and comes back maximised, where it was.
- twm frames the window with a title bar: full screen covers the display with the window itself, and leaving
  it puts the window back where it was, time after time.
- icewm keeps no size hints: the window still gets no smaller than 480x360."""
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from desktop_support import Manager, missing_managers
from e2e_support import check, need, wait_for
from window_support import XServer, find_window, geometry, key

need("Xvfb", "xdotool", "xprop", "xwininfo", "wmctrl")
PROGRAM = sys.argv[1]
SCREEN = (1280, 1024)
WINDOWED = (640, 480)


def states(x, window):
    return x.run("xprop", "-id", window, "_NET_WM_STATE", check_output=False)


def client_place(x, window):
    """(x, y, width, height) of the window itself on the screen, whatever frame is around it."""
    values = {}
    for line in x.run("xwininfo", "-id", window).splitlines():
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


def settled_place(x, window, what):
    """The window's place once it has stayed the same for half a second (a manager may place it in steps)."""
    last = [client_place(x, window), time.monotonic()]

    def settled():
        now = client_place(x, window)
        if now != last[0]:
            last[:] = [now, time.monotonic()]
        return time.monotonic() - last[1] > 0.5

    wait_for(what + ": the window in place", settled, timeout=5)
    return last[0]


def alt_enter(x, window, want, what):
    """Alt+Enter, then the window's size must become `want`."""
    key(x, window, "alt+Return")
    try:
        wait_for("the window's size", lambda: client_place(x, window)[2:] == want, timeout=5)
    except AssertionError:
        raise AssertionError("%s: the window at %s, not %dx%d" % ((what, client_place(x, window)) + want))


class Tutorial:
    """The tutorial in a window on `x` for the `with` block; ended afterwards if it still runs, which it must."""

    def __init__(self, x):
        self.x = x
        self.program = subprocess.Popen([PROGRAM], env=x.env, stderr=subprocess.PIPE)

    def __enter__(self):
        self.window = find_window(self.x, timeout=15)
        return self.window

    def __exit__(self, *exc):
        alive = self.program.poll() is None
        self.program.kill()
        self.program.wait()
        if exc[0] is None:
            check(alive, "the tutorial ended (%s): %s" % (self.program.returncode, self.program.stderr.read()))


def manager_ends_during_full_screen(name):
    what = name + " ended during full screen"
    with XServer() as x, Tutorial(x) as window:
        manager = Manager(x, name, framing=window)
        alt_enter(x, window, SCREEN, what)
        check("FULLSCREEN" in states(x, window), what + ": full screen not asked of the manager")
        manager.end(signal.SIGKILL)
        wait_for(what + ": the full-screen state cleared", lambda: "FULLSCREEN" not in states(x, window),
                 timeout=5)
        if client_place(x, window)[2:] == SCREEN:  # left over the display: full screen goes on by hand
            alt_enter(x, window, WINDOWED, what + ", by hand")
        alt_enter(x, window, SCREEN, what + ", by hand")
        alt_enter(x, window, WINDOWED, what + ", by hand")
        with Manager(x, name, framing=window):
            check(client_place(x, window)[2:] == WINDOWED, what + ": the next manager put the window full screen")
            alt_enter(x, window, SCREEN, what + ", the next manager")
            alt_enter(x, window, WINDOWED, what + ", the next manager")


def managers_own_full_screen(name):
    what = name + "'s own full screen"
    with XServer() as x, Tutorial(x) as window, Manager(x, name, framing=window):
        x.run("wmctrl", "-i", "-r", window, "-b", "add,fullscreen")
        wait_for(what, lambda: client_place(x, window)[2:] == SCREEN, timeout=5)
        alt_enter(x, window, WINDOWED, what + ", the first Alt+Enter")


def maximised_comes_back(name):
    what = name + ", maximised"
    with XServer() as x, Tutorial(x) as window, Manager(x, name, framing=window):
        x.run("wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz")
        wait_for(what, lambda: "MAXIMIZED_HORZ" in states(x, window) and client_place(x, window)[2] > 640,
                 timeout=5)
        maximised = settled_place(x, window, what)
        alt_enter(x, window, SCREEN, what)
        alt_enter(x, window, maximised[2:], what + ", back")
        wait_for(what + ": back in place", lambda: client_place(x, window) == maximised, timeout=5)
        state = states(x, window)
        check("MAXIMIZED_HORZ" in state and "MAXIMIZED_VERT" in state, what + ": back, but %s" % state.strip())


def twm_frame():
    what = "twm's frame"
    with XServer() as x, Tutorial(x) as window, Manager(x, "twm", framing=window):
        windowed = client_place(x, window)
        for turn in range(3):
            alt_enter(x, window, SCREEN, what)
            check(client_place(x, window) == (0, 0) + SCREEN, "%s: full screen at %s" % (
                what, client_place(x, window)))
            alt_enter(x, window, WINDOWED, what + ", back")
            wait_for("%s: back where it was (%d)" % (what, turn + 1), lambda: client_place(x, window) == windowed,
                     timeout=5)


def smallest_size(name):
    what = name + ", the smallest size"
    with XServer() as x, Tutorial(x) as window, Manager(x, name, framing=window):
        x.run("xdotool", "windowsize", window, "100", "60")
        wait_for(what + ": 480x360", lambda: client_place(x, window)[2:] == (480, 360), timeout=5)


def main():
    ewmh = [name for name in ("openbox", "icewm") if not missing_managers(name)]
    cases = [(manager_ends_during_full_screen, name) for name in ewmh]
    cases += [(managers_own_full_screen, name) for name in ewmh]
    cases += [(maximised_comes_back, name) for name in ewmh]
    cases += [(smallest_size, name) for name in ewmh]
    if not missing_managers("twm"):
        cases.append((lambda _: twm_frame(), "twm"))
    check(cases, "no window manager to test with")
    with ThreadPoolExecutor(len(cases)) as pool:
        futures = [pool.submit(case, name) for case, name in cases]
    failures = [str(future.exception()) for future in futures if future.exception() is not None]
    check(not failures, "\n".join(failures))
    print("window desktops end-to-end: all passed (%s)" % ", ".join(sorted(set(ewmh + ["twm"]))))


main()

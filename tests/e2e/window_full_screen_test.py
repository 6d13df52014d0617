"""Alt+Enter in and out of full screen, and VESK_FULLSCREEN, with a window manager (openbox) and without one
(a bare X server, as in kiosk sessions): full screen shows the whole 4:3 picture centred on the display, and
leaving it gives back the window where it was, as large as it was; the same with a manager that starts after
the window opened and one that ends before the switch. The window gets no smaller than 480x360, with a
manager and without. Placement is read from screenshots."""
import shutil
import subprocess
import sys

from e2e_support import check, need, wait_for
from window_support import TITLE_CLOCK, Screenshot, WindowManager, XServer, ended, find_window, geometry, key, showing

need("Xvfb", "xdotool", "xwd", "xprop")
PROGRAM = sys.argv[1]

# Where the picture lies in a window of each size: 640x480 is filled; 1280x1024 takes 2 x 640x480, centred.
PICTURE = {(640, 480): (0, 0, 640, 480), (1280, 1024): (0, 32, 1280, 960)}


def ink_on_screen(x, window):
    """The picture's ink in screen pixels (x 0-639, y 0-349), read back through where it must lie in the window;
    with the window's place and size."""
    place = geometry(x, window)
    size = place[2:]
    check(size in PICTURE, "window of %dx%d" % size)
    bx, by, bw, bh = PICTURE[size]
    box = Screenshot(x, window).ink_box()
    check(box is not None, "the window is black")
    x1, y1, x2, y2 = box
    check(x1 >= bx and y1 >= by and x2 < bx + bw and y2 < by + bh, "ink at %s outside the picture %s" % (box, PICTURE[size]))
    return (x1 - bx) * 640 // bw, (y1 - by) * 350 // bh, (x2 - bx) * 640 // bw, (y2 - by) * 350 // bh, place


def same_picture(a, b, what):
    check(all(abs(p - q) <= 1 for p, q in zip(a[:4], b[:4])), "%s: picture at %s, before at %s" % (what, a[:4], b[:4]))


def picture_like(x, window, first, what):
    """ink_on_screen once the window's picture lies as `first` did (the frame at a new size may come later);
    fails with what it shows then."""
    def placed():
        try:
            got = ink_on_screen(x, window)
            same_picture(got, first, what)
            return got
        except AssertionError:
            return None
    try:
        return wait_for(what + ": the picture in place", placed)
    except AssertionError:
        got = ink_on_screen(x, window)
        same_picture(got, first, what)
        return got


def switch(x, window, want_size):
    key(x, window, "alt+Return")
    wait_for("the window at %dx%d" % want_size, lambda: geometry(x, window)[2:] == want_size)


def alt_enter(x, managed):
    what = "with a window manager" if managed else "without a window manager"
    for start_full in (False, True):
        env = dict(x.env, VESK_FULLSCREEN="1" if start_full else "0")
        program = subprocess.Popen([PROGRAM], env=env, stderr=subprocess.PIPE)
        try:
            window = find_window(x)
            full_size, window_size = x.size, (640, 480)
            try:
                wait_for("the window at its first size", lambda: geometry(x, window)[2:] == (
                    full_size if start_full else window_size))
            except AssertionError:
                pass  # said below, with the size it has
            showing(x, window, TITLE_CLOCK)
            first = ink_on_screen(x, window)
            check(first[4][2:] == (full_size if start_full else window_size), "%s: started at %s" % (what, first[4]))
            switch(x, window, window_size if start_full else full_size)
            second = picture_like(x, window, first, what + ", switched")
            switch(x, window, full_size if start_full else window_size)
            third = picture_like(x, window, first, what + ", switched back")
            check(third[4] == first[4], "%s: back at %s, was at %s" % (what, third[4], first[4]))
            if start_full:  # leaving full screen gave the window centred at its own size
                windowed = second[4]
                check(abs(windowed[0] - (full_size[0] - 640) // 2) <= 2 and windowed[1] > 0,
                      "%s: the window left full screen at %s" % (what, windowed))
            else:
                check(second[4] == (0, 0) + full_size, "%s: full screen at %s" % (what, second[4]))
            key(x, window, "F10")
            ended(program, what)
        finally:
            if program.poll() is None:
                program.kill()


def full_screen_state(x, window):
    return "_NET_WM_STATE_FULLSCREEN" in x.run("xprop", "-id", window, "_NET_WM_STATE", check_output=False)


def manager_comes_and_goes(x):
    """openbox started after the window opened, then ended during full screen: each switch takes the way that
    fits at its time."""
    program = subprocess.Popen([PROGRAM], env=dict(x.env, VESK_FULLSCREEN="0"), stderr=subprocess.PIPE)
    try:
        window = find_window(x)
        showing(x, window, TITLE_CLOCK)
        first = ink_on_screen(x, window)
        with WindowManager(x) as manager:
            manager.wait_managing(window)  # the manager's claim on the screen comes before it takes the window
            switch(x, window, x.size)
            check(full_screen_state(x, window), "a manager started late: full screen not asked of it")
            check(picture_like(x, window, first, "a manager started late")[4] == (0, 0) + x.size,
                  "a manager started late: full screen misplaced")
            switch(x, window, (640, 480))
            switch(x, window, x.size)
        # openbox ends during full screen and gives the window back at its own size: the picture follows.
        wait_for("the window back at 640x480 with its picture", lambda: geometry(x, window)[2:] == (640, 480) and
                 Screenshot(x, window).ink_box() is not None)
        picture_like(x, window, first, "the manager ended during full screen")
        switch(x, window, x.size)
        full = picture_like(x, window, first, "the manager gone, full screen")
        check(full[4] == (0, 0) + x.size, "the manager gone: full screen at %s" % (full[4],))
        switch(x, window, (640, 480))
        key(x, window, "F10")
        ended(program, "a manager that came and went")
    finally:
        if program.poll() is None:
            program.kill()


def smallest_window(x, managed):
    what = "with a window manager" if managed else "without a window manager"
    program = subprocess.Popen([PROGRAM], env=x.env, stderr=subprocess.PIPE)
    try:
        window = find_window(x)
        x.run("xdotool", "windowsize", window, "100", "60")
        wait_for("the window back at 480x360 " + what, lambda: geometry(x, window)[2:] == (480, 360))
        key(x, window, "F10")
        ended(program, "the smallest window " + what)
    finally:
        if program.poll() is None:
            program.kill()


def main():
    with XServer() as x:
        alt_enter(x, managed=False)
        smallest_window(x, managed=False)
        if shutil.which("openbox") is None:
            print("full screen under a window manager not checked: no openbox")
        else:
            with WindowManager(x):
                alt_enter(x, managed=True)
                smallest_window(x, managed=True)
            manager_comes_and_goes(x)
    print("window full screen end-to-end: all passed")


main()

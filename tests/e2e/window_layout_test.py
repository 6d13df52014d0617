"""Letters on keyboard layouts of another script: with `setxkbmap ru`, and with `us,ru` and the ru group active
when the tutorial starts, the trainee types the initials and the password of section 2's sign-on as on a US
keyboard (the Latin letter of each key's place). Each layout's run, on an X server of its own, side by side with
a US run that types the same keys, must reach the same signed-on screen; the clock's rows are not compared."""
import ctypes
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from e2e_support import PATIENCE, check, need, wait_for
from window_support import Screenshot, XServer, find_window

need("Xvfb", "xdotool", "xwd", "setxkbmap")
PROGRAM = sys.argv[1]

# Stretches of keys, each typed once the screen is still: title, About, notes and main menu choice 2; the lessons
# of section 2 up to its sign-on (more Enters than they take: the SIGN prompt drops the rest); SIGN; the
# initials; the password. The picture after each of the last two is compared.
STRETCHES = [["space", "Return", "Return", "2"], ["Return"] * 16, ["KP_1"], ["a", "b", "Return"],
             ["t", "o", "l", "m", "Return"]]
COMPARED = 2
CLOCK_ROWS = 2  # rows 1-2 show the time
LAYOUTS = {"us": ["us"], "ru": ["ru"], "us,ru with ru active": ["us,ru"]}
# On the Cyrillic layout, the keys at these letters' places are pressed by what they show.
CYRILLIC = {"a": "Cyrillic_ef", "b": "Cyrillic_i", "t": "Cyrillic_ie", "o": "Cyrillic_shcha", "l": "Cyrillic_de",
            "m": "Cyrillic_softsign"}


def lock_second_group(x):
    """The layout's second group made the active one, as a group switch key does (XkbLockGroup)."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    display = ctypes.c_void_p(xlib.XOpenDisplay(x.env["DISPLAY"].encode()))
    check(display.value, "no connection to the X server")
    use_core_keyboard = 0x100
    xlib.XkbLockGroup(display, use_core_keyboard, 1)
    xlib.XCloseDisplay(display)  # sends the request


def picture(x, window):
    """The window's pixels below the clock's rows (at VESK_SCALE=1, 480 / 25 rows of the 640x480 window)."""
    shot = Screenshot(x, window)
    return b"".join(shot.row(y) for y in range(CLOCK_ROWS * 480 // 25 + 1, shot.height))


def still_picture(x, window, layout):
    """The picture once it has not changed for a second and a half (the lessons' pauses are 1 s or 3 s and
    end early on the keys typed ahead)."""
    last = [picture(x, window), time.monotonic()]

    def still():
        now = picture(x, window)
        if now != last[0]:
            last[:] = [now, time.monotonic()]
        return time.monotonic() - last[1] > 1.5 * PATIENCE

    wait_for(layout + ": a still screen", still, timeout=60, step=0.2)
    return last[0]


def signed_on(layout):
    """The pictures after the last COMPARED stretches of `layout`'s run, each once the screen has stayed still."""
    with XServer() as x:
        x.run("setxkbmap", *LAYOUTS[layout])
        if layout.endswith("ru active"):
            lock_second_group(x)
        program = subprocess.Popen([PROGRAM], env=dict(x.env, VESK_NO_BLINK="1"), stderr=subprocess.PIPE)
        try:
            window = find_window(x, timeout=15)
            still_picture(x, window, layout)  # the title screen drawn
            x.run("xdotool", "windowfocus", "--sync", window)
            pictures = []
            for keys in STRETCHES:
                if layout != "us":
                    keys = [CYRILLIC.get(key, key) for key in keys]
                x.run("xdotool", "key", "--delay", "100", *keys)
                pictures.append(still_picture(x, window, layout))
            return pictures[-COMPARED:]
        finally:
            program.kill()
            program.wait()


def main():
    with ThreadPoolExecutor(len(LAYOUTS)) as pool:
        pictures = dict(zip(LAYOUTS, pool.map(signed_on, LAYOUTS)))
    for layout, got in pictures.items():
        for step, (one, us) in enumerate(zip(got, pictures["us"])):
            check(one == us, "%s: after the %s, not the picture a US keyboard gives" % (
                layout, ("initials", "password")[step]))
    print("window layout end-to-end: all passed")


main()

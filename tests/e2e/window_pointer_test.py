"""The system's pointer over the window: hidden over the picture, where the tutorial draws its own pointer, and
shown over the black bars beside it. The pointer's image is read from the X server (XFixes)."""
import ctypes
import subprocess
import sys

from e2e_support import check, need, wait_for
from window_support import XServer, find_window, geometry


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


need("Xvfb", "xdotool")
PROGRAM = sys.argv[1]
try:
    XLIB, XFIXES = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXfixes.so.3")
except OSError:
    print("skipped: no libXfixes")
    sys.exit(77)
XLIB.XOpenDisplay.restype = ctypes.c_void_p
XFIXES.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)


def pointer_shown(display):
    """Whether the pointer's image has a pixel that is not transparent."""
    image = XFIXES.XFixesGetCursorImage(display).contents
    return any(image.pixels[i] >> 24 for i in range(image.width * image.height))


def main():
    with XServer() as x:
        display = ctypes.c_void_p(XLIB.XOpenDisplay(x.env["DISPLAY"].encode()))
        check(display.value, "no connection to the X server")
        program = subprocess.Popen([PROGRAM], env=x.env, stderr=subprocess.PIPE)
        try:
            window = find_window(x, timeout=15)
            x.run("xdotool", "windowsize", window, "640", "600")  # the 640x480 picture between bars of 60
            wait_for("the window at 640x600", lambda: geometry(x, window)[2:] == (640, 600), timeout=5)
            for y, shown, where in ((300, False, "over the picture"), (20, True, "over the bar above"),
                                    (580, True, "over the bar below"), (100, False, "over the picture again")):
                x.run("xdotool", "mousemove", "--window", window, "320", str(y))
                wait_for("the pointer %s %s" % ("shown" if shown else "hidden", where),
                         lambda: pointer_shown(display) == shown, timeout=3, step=0.05)
        finally:
            program.kill()
            program.wait()
            XLIB.XCloseDisplay(display)
    print("window pointer end-to-end: all passed")


main()

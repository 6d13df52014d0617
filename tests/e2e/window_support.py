"""Helpers for the window's end-to-end tests: an X server of its own (Xvfb), the tutorial's window in it,
screenshots read from xwd's dump, keys and clicks through xdotool."""
import os
import subprocess

from e2e_support import check, guarded, patient, wait_for

# VESK_SCALE=1 at 4:3: a 640x480 window; screen pixel (x, y) lies at window x, y * 480 / 350.
WINDOW_W, WINDOW_H = 640, 480
# The title screen's clock, drawn after its alarm has sounded: the title screen is up.
TITLE_CLOCK = (255, 255, 85)
MENU_DIGIT = (85, 85, 255)  # the main menu's digits (the title screen and section 2's picture have none)


class XServer:
    """Xvfb on a display number it chose itself, 1280x1024, stopped on leaving the `with` block."""

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        read_end, write_end = os.pipe()
        # Guarded: the windows on it end with it.
        self.server = guarded(subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                                "%dx%dx24" % self.size, "-nolisten", "tcp", "-noreset"],
                                               pass_fds=[write_end], stderr=subprocess.DEVNULL))
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        check(number, "Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="dummy", VESK_SCALE="1")
        for name in ("WAYLAND_DISPLAY", "VESK_DISPLAY", "VESK_FULLSCREEN", "VESK_ASPECT", "VESK_MUTE"):
            self.env.pop(name, None)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()

    def run(self, *args, check_output=True):
        return subprocess.run(list(args), env=self.env, check=check_output, capture_output=True, text=True).stdout


class WindowManager:
    """openbox on the server while the `with` block runs."""

    def __init__(self, x):
        self.x = x
        self.process = guarded(subprocess.Popen(["openbox", "--sm-disable"], env=x.env, stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL))
        # Managed once the root window names it (_NET_SUPPORTING_WM_CHECK).
        wait_for("openbox to manage the screen",
                 lambda: "window id" in x.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_output=False))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()

    def wait_managing(self, window):
        """Waits until openbox has taken `window` into its care (its client list names it)."""
        wait_for("openbox to manage the window", lambda: "%#x" % int(window) in self.x.run(
            "xprop", "-root", "_NET_CLIENT_LIST", check_output=False).replace(",", " ").split())


def title_pattern(program):
    """The window's title: the program, then the tutorial's lock keys when it has switched any on."""
    return "^VESK Tutorial - %s( - .*)?$" % program


def find_window(x, program="VESKTUT", timeout=20):
    return wait_for("the window of " + program, lambda: x.run(
        "xdotool", "search", "--onlyvisible", "--name", title_pattern(program), check_output=False).split(),
        timeout=timeout)[0]


def showing(x, window, *colours, without=(), timeout=20):
    """A screenshot of the window once it shows every one of `colours` and none of `without`."""
    def shot():
        got = Screenshot(x, window)
        seen = got.colours(0, 0, got.width - 1, got.height - 1)
        return got if all(c in seen for c in colours) and not any(c in seen for c in without) else None
    return wait_for("the window to show the colours %s without %s" % (colours, without), shot, timeout)


def geometry(x, window):
    """(x, y, width, height) of the window on the screen."""
    values = dict(line.split("=", 1) for line in x.run("xdotool", "getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def key(x, window, *keys):
    x.run("xdotool", "windowfocus", "--sync", window)
    x.run("xdotool", "key", *keys)


class Screenshot:
    """A window's pixels from xwd (ZPixmap, 24 or 32 bits a pixel), read as (r, g, b) only where asked."""

    def __init__(self, x, window="root"):
        data = subprocess.run(["xwd", "-silent"] + (["-root"] if window == "root" else ["-id", window]), env=x.env,
                              check=True, capture_output=True).stdout
        field = [int.from_bytes(data[i * 4:i * 4 + 4], "big") for i in range(25)]
        header_size, pixmap_format, self.width, self.height = field[0], field[2], field[4], field[5]
        byte_order, bits_per_pixel, self.pitch, ncolors = field[7], field[11], field[12], field[19]
        check(pixmap_format == 2 and bits_per_pixel in (24, 32), "unexpected xwd format %s" % field[:12])
        self.masks = field[14:17]
        self.shifts = [(m & -m).bit_length() - 1 for m in self.masks]
        self.pixels = data[header_size + ncolors * 12:]
        self.order = "little" if byte_order == 0 else "big"
        self.step = bits_per_pixel // 8

    def pixel(self, px, py):
        at = py * self.pitch + px * self.step
        value = int.from_bytes(self.pixels[at:at + self.step], self.order) & sum(self.masks)
        return tuple((value & m) >> s for m, s in zip(self.masks, self.shifts))

    def colours(self, x1, y1, x2, y2):
        """The colours in the rectangle from (x1, y1) to (x2, y2), both included."""
        return {self.pixel(px, py) for py in range(y1, y2 + 1) for px in range(x1, x2 + 1)}

    def ink_box(self):
        """(x1, y1, x2, y2) of the pixels that are not black; None when all are."""
        lit_rows = [(y, line) for y, line in ((y, self.row(y)) for y in range(self.height)) if any(line)]
        if not lit_rows:
            return None
        first = min(len(line) - len(line.lstrip(b"\0")) for _, line in lit_rows) // self.step
        last = max(len(line.rstrip(b"\0")) - 1 for _, line in lit_rows) // self.step
        return first, lit_rows[0][0], last, lit_rows[-1][0]

    def row(self, y):
        """Row y's bytes with the bytes outside the colour masks (the padding of 32-bit pixels) cleared."""
        line = bytearray(self.pixels[y * self.pitch:y * self.pitch + self.width * self.step])
        used = sum(self.masks)
        for byte in range(self.step):
            shift = 8 * (byte if self.order == "little" else self.step - 1 - byte)
            if not (used >> shift) & 0xFF:
                line[byte::self.step] = bytes(len(line[byte::self.step]))
        return bytes(line)


def ended(program, what):
    """Waits for `program` to end, which must be with status 0; returns what it wrote on stderr."""
    status = program.wait(timeout=patient(20))
    stderr = program.stderr.read() if program.stderr else ""
    check(status == 0, "%s ended with %d: %s" % (what, status, stderr))
    return stderr

"""vesktut under the window host in an X server of its own (Xvfb), checked with screenshots."""
import os
import subprocess
import sys
import time

from e2e_support import check, need, wait_for

need("Xvfb", "xdotool", "xwd")
PROGRAM = sys.argv[1]

# The picture fills the default 960x720 window: 1.5 window pixels per screen pixel across, 720/350 down.
SCALE_X, SCALE_Y = 960 / 640, 720 / 350


def start_x():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    check(number, "Xvfb did not start")
    return server, ":" + number


def screenshot(env, window):
    """The window's pixels as rows of (r, g, b), read from xwd's dump (ZPixmap, 24 or 32 bits per pixel)."""
    data = subprocess.run(["xwd", "-silent", "-id", window], env=env, check=True, capture_output=True).stdout
    field = [int.from_bytes(data[i * 4:i * 4 + 4], "big") for i in range(25)]
    header_size, pixmap_format, width, height = field[0], field[2], field[4], field[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = field[7], field[11], field[12], field[19]
    masks = field[14:17]
    check(pixmap_format == 2 and bits_per_pixel in (24, 32), "unexpected xwd format %s" % field[:12])
    pixels = data[header_size + ncolors * 12:]
    order = "little" if byte_order == 0 else "big"
    step = bits_per_pixel // 8
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def rgb(value):
        return tuple((value & m) >> s for m, s in zip(masks, shifts))

    return [[rgb(int.from_bytes(pixels[y * bytes_per_line + x * step:y * bytes_per_line + x * step + step], order))
             for x in range(width)] for y in range(height)]


def ink_box(rows, background=(0, 0, 0)):
    """Bounding box (x1, y1, x2, y2) of the pixels that are not `background`, and their colours."""
    xs, ys, colours = [], [], set()
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel != background:
                xs.append(x)
                ys.append(y)
                colours.add(pixel)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None, colours


def main():
    server, display = start_x()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("VESK_DISPLAY", None)
    try:
        # "/?" shows the version screen and ends.
        version = subprocess.run([PROGRAM, "/?"], env=env, timeout=20, capture_output=True)
        check(version.returncode == 0, "vesktut /? ended with %d: %s" % (version.returncode, version.stderr))

        program = subprocess.Popen([PROGRAM], env=env, stderr=subprocess.PIPE)
        window = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--name", "^VESK Tutorial$"], env=env, capture_output=True, text=True).stdout.split(),
            timeout=15)[0]
        time.sleep(1.5)
        title = screenshot(env, window)
        check(len(title) == 720 and len(title[0]) == 960, "window is %dx%d" % (len(title[0]), len(title)))
        colours = {pixel for row in title[::7] for pixel in row[::5]}
        for wanted, name in [((0, 0, 170), "blue frame"), ((170, 255, 255), "pale cyan letters"),
                             ((255, 255, 85), "yellow clock")]:
            check(wanted in colours, "title screen without its %s; colours seen: %s" % (name, sorted(colours)))

        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
        subprocess.run(["xdotool", "key", "F10"], env=env, check=True)
        time.sleep(0.5)
        box, ink = ink_box(screenshot(env, window))
        check(box is not None and len(ink) == 1, "\"Leaving Program...\" not alone in one colour on black: %s" % sorted(ink))
        # 18 characters from row 12, column 30: screen pixels x 232-375, y 154-167.
        x1, y1, x2, y2 = box
        check(abs(x1 - 232 * SCALE_X) <= 6 and abs(x2 - 368 * SCALE_X) <= 12, "text spans x %d-%d" % (x1, x2))
        check(y1 >= 154 * SCALE_Y - 2 and y2 <= 168 * SCALE_Y + 2, "text spans y %d-%d" % (y1, y2))

        status = program.wait(timeout=20)
        check(status == 0, "vesktut ended with %d: %s" % (status, program.stderr.read()))
        check(not subprocess.run(["xdotool", "search", "--name", "^VESK Tutorial$"], env=env,
                                 capture_output=True).stdout.strip(), "the window is still open")
    finally:
        server.terminate()
        server.wait()
    print("window end-to-end: all passed")


main()

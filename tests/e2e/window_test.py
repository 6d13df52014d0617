"""vesktut under the window host in an X server of its own (Xvfb), checked with screenshots."""
import os
import shutil
import subprocess
import sys
import time

from e2e_support import Pane, check, need, restored, wait_for

need("Xvfb", "xdotool", "xwd")
PROGRAM = sys.argv[1]

# VESK_SCALE=1: a 640x480 window that the 4:3 picture fills, 1 window pixel per screen pixel across, 480/350 down.
SCALE_X, SCALE_Y = 1, 480 / 350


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


def find_window(env, name, timeout=15):
    return wait_for("the window " + name, lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name], env=env, capture_output=True,
        text=True).stdout.split(),
        timeout=timeout)[0]


def geometry(env, window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, check=True,
                         capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def key(env, window, *keys):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    subprocess.run(["xdotool", "key"] + list(keys), env=env, check=True)


def title_follows_the_program(env):
    """The title names the program that runs; after chain_to it is the other one. Square pixels at scale 2."""
    program = subprocess.Popen([PROGRAM], env=dict(env, VESK_SCALE="2", VESK_ASPECT="square"), stderr=subprocess.PIPE)
    try:
        window = find_window(env, "VESK Tutorial - VESKTUT")
        check(geometry(env, window) == (1280, 700), "square pixels at scale 2: %s" % (geometry(env, window),))
        time.sleep(1.0)
        key(env, window, "F2")  # the main menu
        time.sleep(1.0)
        key(env, window, "2")   # section 2 is in vesksup
        check(find_window(env, "VESK Tutorial - VESKSUP") == window, "another window opened")
        key(env, window, "F10")
        status = program.wait(timeout=20)
        check(status == 0, "ended with %d: %s" % (status, program.stderr.read()))
    finally:
        if program.poll() is None:
            program.kill()


def version_screen_from_a_terminal(env):
    """Started from a terminal, the window's last text screen is left there as plain text when the window closes."""
    if shutil.which("tmux") is None:
        print("text after the window not checked: no tmux")
        return
    pane = Pane([PROGRAM, "/?"], {"DISPLAY": env["DISPLAY"], "VESK_DISPLAY": "sdl", "SDL_AUDIODRIVER": "dummy"})
    try:
        screen = pane.exit_line(timeout=20)
        restored(screen, 0)
        lines = screen.splitlines()
        check(lines[:2] == ["VESKTUT v2.6 Revision 1", "Computer based tutorial for VESK"], screen)
        check(lines[lines.index("EXIT=0") - 1] == "Thank you for your support....", screen)
    finally:
        pane.close()


def full_screen(env):
    """Alt+Enter switches full screen and back, and VESK_FULLSCREEN starts in it; this needs a window manager
    that does full screen."""
    if shutil.which("openbox") is None:
        print("full screen not checked: no window manager (openbox) to do it")
        return
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)  # the manager takes over the screen before the window opens
    try:
        for variable, first, second in [("0", (640, 480), (1280, 1024)), ("1", (1280, 1024), (640, 480))]:
            program = subprocess.Popen([PROGRAM], env=dict(env, VESK_FULLSCREEN=variable), stderr=subprocess.PIPE)
            try:
                window = find_window(env, "VESK Tutorial - VESKTUT")
                wait_for("the window at %s" % (first,), lambda: geometry(env, window) == first, timeout=5)
                time.sleep(0.5)
                key(env, window, "alt+Return")
                wait_for("the window at %s" % (second,), lambda: geometry(env, window) == second, timeout=5)
                key(env, window, "alt+Return")
                wait_for("the window at %s again" % (first,), lambda: geometry(env, window) == first, timeout=5)
                key(env, window, "F10")
                status = program.wait(timeout=20)
                check(status == 0, "ended with %d: %s" % (status, program.stderr.read()))
            finally:
                if program.poll() is None:
                    program.kill()
    finally:
        manager.terminate()
        manager.wait()


def main():
    server, display = start_x()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", VESK_SCALE="1")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("VESK_DISPLAY", None)
    try:
        # "/?" shows the version screen and ends; its text stays only where a terminal is (here: a pipe).
        version = subprocess.run([PROGRAM, "/?"], env=env, timeout=20, capture_output=True)
        check(version.returncode == 0, "vesktut /? ended with %d: %s" % (version.returncode, version.stderr))
        check(version.stdout == b"", "screen text written to a pipe: %r" % version.stdout)

        program = subprocess.Popen([PROGRAM], env=env, stderr=subprocess.PIPE)
        window = find_window(env, "VESK Tutorial - VESKTUT")
        time.sleep(1.5)
        title = screenshot(env, window)
        check(len(title) == 480 and len(title[0]) == 640, "window is %dx%d" % (len(title[0]), len(title)))
        colours = {pixel for row in title[::7] for pixel in row[::5]}
        for wanted, name in [((0, 0, 170), "blue frame"), ((170, 255, 255), "pale cyan letters"),
                             ((255, 255, 85), "yellow clock")]:
            check(wanted in colours, "title screen without its %s; colours seen: %s" % (name, sorted(colours)))

        key(env, window, "F10")
        time.sleep(0.5)
        box, ink = ink_box(screenshot(env, window))
        check(box is not None and len(ink) == 1, "\"Leaving Program...\" not alone in one colour on black: %s" % sorted(ink))
        # 18 characters from row 12, column 30: screen pixels x 232-375, y 154-167.
        x1, y1, x2, y2 = box
        check(abs(x1 - 232 * SCALE_X) <= 6 and abs(x2 - 368 * SCALE_X) <= 12, "text spans x %d-%d" % (x1, x2))
        check(y1 >= 154 * SCALE_Y - 2 and y2 <= 168 * SCALE_Y + 2, "text spans y %d-%d" % (y1, y2))

        status = program.wait(timeout=20)
        check(status == 0, "vesktut ended with %d: %s" % (status, program.stderr.read()))
        check(not subprocess.run(["xdotool", "search", "--name", "^VESK Tutorial"], env=env,
                                 capture_output=True).stdout.strip(), "the window is still open")

        version_screen_from_a_terminal(env)
        title_follows_the_program(env)
        full_screen(env)
    finally:
        server.terminate()
        server.wait()
    print("window end-to-end: all passed")


main()

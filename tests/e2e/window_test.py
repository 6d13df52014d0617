"""vesktut under the window host in an X server of its own (Xvfb), checked with screenshots and the window's
properties: the picture, the title, the icon and class, sound without a device, the scale setting."""
import shutil
import subprocess
import sys

from e2e_support import Pane, check, need, patient, restored, wait_for
from window_support import MENU_DIGIT, TITLE_CLOCK, Screenshot, XServer, ended, find_window, geometry, key, showing

need("Xvfb", "xdotool", "xwd", "xprop")
PROGRAM = sys.argv[1]

# VESK_SCALE=1: a 640x480 window that the 4:3 picture fills, 1 window pixel per screen pixel across, 480/350 down.
SCALE_X, SCALE_Y = 1, 480 / 350


def picture_title_and_properties(x):
    """The title screen's colours, the title with the tutorial's lock keys, the icon and class; then F10."""
    program = subprocess.Popen([PROGRAM], env=x.env, stderr=subprocess.PIPE, text=True)
    try:
        window = find_window(x)
        shot = showing(x, window, TITLE_CLOCK)
        check((shot.width, shot.height) == (640, 480), "window is %dx%d" % (shot.width, shot.height))
        colours = shot.colours(0, 0, 639, 479)
        for wanted, name in [((0, 0, 170), "blue frame"), ((170, 255, 255), "pale cyan letters"),
                             ((255, 255, 85), "yellow clock")]:
            check(wanted in colours, "title screen without its %s; colours seen: %s" % (name, sorted(colours)))
        # The blinking banner, row 1 columns 25-46 (x 192-367), redrawn at every turn by updates of its cells
        # alone: two looks only, nothing and text in one colour within its own cells, each time the same pixels.
        # Looked at until both were seen, and at least 8 times.
        looks = {}
        shots = 0

        def look():
            nonlocal shots
            banner = Screenshot(x, window)
            crop = b"".join(banner.row(y)[192 * banner.step:368 * banner.step] for y in range(0, 19))
            inked = [px for px in range(192, 368) for py in range(0, 19) if banner.pixel(px, py) != (0, 0, 0)]
            looks[crop] = (len(banner.colours(192, 0, 367, 18)), min(inked, default=0), max(inked, default=0))
            shots += 1
            return shots >= 8 and len(looks) >= 2
        try:
            wait_for("both looks of the blinking banner", look)
        except AssertionError:
            pass  # said below, with the looks seen
        seen = sorted(looks.values())
        check(len(seen) == 2 and seen[0] == (1, 0, 0) and seen[1][0] == 2 and seen[1][1] < 196 and seen[1][2] > 363,
              "the banner's looks over its blink turns (colours, ink from x, to x): %s" % seen)
        # The title screen switches the tutorial's Caps Lock and Num Lock on.
        title = x.run("xdotool", "getwindowname", window).strip()
        check(title == "VESK Tutorial - VESKTUT - CAPS NUM", "title %r" % title)
        # The class the desktop entries name (StartupWMClass), and the icon drawn from the installed one.
        properties = x.run("xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON")
        check('WM_CLASS(STRING) = "org.vesk.Tutorial", "org.vesk.Tutorial"' in properties, properties[:200])
        check("Icon (128 x 128)" in properties, "no 128x128 _NET_WM_ICON: %s" % properties[:200])

        key(x, window, "F10")
        # The screen once it shows nothing but the one line (the title screen's colours gone).
        shot = wait_for("the screen after F10", lambda: (lambda s: s if s.ink_box() is not None and len(s.colours(
            *s.ink_box()) - {(0, 0, 0)}) == 1 else None)(Screenshot(x, window)))
        box = shot.ink_box()
        check(box is not None, "nothing on the screen after F10")
        x1, y1, x2, y2 = box
        ink = shot.colours(x1, y1, x2, y2) - {(0, 0, 0)}
        check(len(ink) == 1, "\"Leaving Program...\" not alone in one colour on black: %s" % sorted(ink))
        # 18 characters from row 12, column 30: screen pixels x 232-375, y 154-167.
        check(abs(x1 - 232 * SCALE_X) <= 6 and abs(x2 - 368 * SCALE_X) <= 12, "text spans x %d-%d" % (x1, x2))
        check(y1 >= 154 * SCALE_Y - 2 and y2 <= 168 * SCALE_Y + 2, "text spans y %d-%d" % (y1, y2))
        stderr = ended(program, "vesktut")
        check(stderr == "", "stderr with the dummy audio driver: %r" % stderr)
        check(not x.run("xdotool", "search", "--name", "^VESK Tutorial", check_output=False).strip(),
              "the window is still open")
    finally:
        if program.poll() is None:
            program.kill()


def title_follows_the_program(x):
    """The title names the program that runs; after chain_to it is the other one. Square pixels at scale 2."""
    program = subprocess.Popen([PROGRAM], env=dict(x.env, VESK_SCALE="2", VESK_ASPECT="square"),
                               stderr=subprocess.PIPE, text=True)
    try:
        window = find_window(x)
        check(geometry(x, window)[2:] == (1280, 700), "square pixels at scale 2: %s" % (geometry(x, window),))
        showing(x, window, TITLE_CLOCK)
        key(x, window, "F2")  # the main menu, once its digits show
        showing(x, window, MENU_DIGIT)
        key(x, window, "2")   # section 2 is in vesksup
        check(find_window(x, "VESKSUP") == window, "another window opened")
        key(x, window, "F10")
        ended(program, "vesktut")
    finally:
        if program.poll() is None:
            program.kill()


def scale_clamped(x):
    """VESK_SCALE larger than the screen: the largest whole multiple that fits (2 on 1280x1024), said once."""
    program = subprocess.Popen([PROGRAM], env=dict(x.env, VESK_SCALE="8"), stderr=subprocess.PIPE, text=True)
    try:
        window = find_window(x)
        check(geometry(x, window)[2:] == (1280, 960), "VESK_SCALE=8 gave %s" % (geometry(x, window),))
        key(x, window, "F10")
        stderr = ended(program, "vesktut")
        check(stderr == "vesk: VESK_SCALE=8 does not fit the screen; scale 2 is used\n", "stderr %r" % stderr)
    finally:
        if program.poll() is None:
            program.kill()


# ALSA with an empty configuration: no device can be opened, whatever this machine has.
NO_SOUND = {"SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": "/dev/null"}


def no_sound_device(x):
    """Without a sound device the tutorial goes on mute: nothing on stderr through a pipe, and from a terminal
    one line that says so; never libasound's own lines."""
    program = subprocess.Popen([PROGRAM], env=dict(x.env, **NO_SOUND), stderr=subprocess.PIPE, text=True)
    try:
        window = find_window(x)
        showing(x, window, TITLE_CLOCK)  # the title screen's alarm has sounded
        key(x, window, "F10")
        stderr = ended(program, "vesktut without sound")
        check(stderr == "", "stderr without a sound device, to a pipe: %r" % stderr)
    finally:
        if program.poll() is None:
            program.kill()
    if shutil.which("tmux") is None:
        print("the line without sound from a terminal not checked: no tmux")
        return
    pane = Pane([PROGRAM], dict(NO_SOUND, DISPLAY=x.env["DISPLAY"], VESK_DISPLAY="sdl", VESK_SCALE="1"))
    try:
        window = find_window(x)
        showing(x, window, TITLE_CLOCK)
        key(x, window, "F10")
        restored(pane.exit_line(timeout=20), 0)
        output = pane.raw_output().decode(errors="replace")
        check("ALSA" not in output, "libasound's lines on the terminal:\n" + output)
        said = [line for line in output.splitlines() if "sound" in line]
        check(len(said) == 1 and "vesk: no sound device could be opened" in said[0], "lines about sound: %s" % said)
    finally:
        pane.close()


def version_screen_from_a_terminal(x):
    """Started from a terminal, the window's last text screen is left there as plain text when the window closes."""
    if shutil.which("tmux") is None:
        print("text after the window not checked: no tmux")
        return
    pane = Pane([PROGRAM, "/?"], {"DISPLAY": x.env["DISPLAY"], "VESK_DISPLAY": "sdl", "SDL_AUDIODRIVER": "dummy"})
    try:
        screen = pane.exit_line(timeout=20)
        restored(screen, 0)
        lines = screen.splitlines()
        check(lines[:2] == ["VESKTUT v2.6 Revision 1", "Computer based tutorial for VESK"], screen)
        check(lines[lines.index("EXIT=0") - 1] == "Thank you for your support....", screen)
    finally:
        pane.close()


def main():
    with XServer() as x:
        # "/?" shows the version screen and ends; its text stays only where a terminal is (here: a pipe).
        version = subprocess.run([PROGRAM, "/?"], env=x.env, timeout=patient(20), capture_output=True)
        check(version.returncode == 0, "vesktut /? ended with %d: %s" % (version.returncode, version.stderr))
        check(version.stdout == b"", "screen text written to a pipe: %r" % version.stdout)

        picture_title_and_properties(x)
        version_screen_from_a_terminal(x)
        title_follows_the_program(x)
        scale_clamped(x)
        no_sound_device(x)
    print("window end-to-end: all passed")


main()

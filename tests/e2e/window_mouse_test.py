"""The main menu by mouse in the window: every box and "<ESC>", clicked at the corners and the centre of the
cells they take, with quick clicks (press and release together, as xdotool click sends them) and held ones; and a
click made before the menu, which must not choose in it."""
import contextlib
import math
import subprocess
import sys
import threading
import time

from e2e_support import check, need, patient, stays, wait_for
from window_support import WINDOW_H, WINDOW_W, Screenshot, XServer, find_window, key

need("Xvfb", "xdotool", "xwd", "xprop")
PROGRAM = sys.argv[1]

DIGIT = (85, 85, 255)  # attribute 9, the choices' digits
TITLE_FRAME = (0, 0, 170)  # attribute 1, the title screen's frame
BOXES = {1: (5, 7), 2: (9, 11), 3: (13, 15), 4: (17, 19)}  # rows of each box, in columns 10-14
ESCAPE = (22, 35, 39)  # "<ESC>": row 22, columns 35-39


def first_y(row):
    """The first window row of text row `row` (0-based, may be 25) at 640x480."""
    return math.ceil(row * 14 * WINDOW_H / 350)


def cell_pixels(row, col):
    """(x1, y1, x2, y2) of text cell (row, col), 1-based, in the window."""
    return (col - 1) * 8, first_y(row - 1), col * 8 - 1, first_y(row) - 1


def targets(top, bottom, left, right):
    """The corner pixels of the cells from (top, left) to (bottom, right), and the centre of them."""
    x1, y1, _, _ = cell_pixels(top, left)
    _, _, x2, y2 = cell_pixels(bottom, right)
    return [(x1, y1), (x2, y1), (x1, y2), (x2, y2), ((x1 + x2) // 2, (y1 + y2) // 2)]


def click(x, window, at, held):
    move = ["xdotool", "mousemove", "--window", window, str(at[0]), str(at[1])]
    x.run(*(move + (["mousedown", "1", "sleep", "0.2", "mouseup", "1"] if held else ["click", "1"])))


def digits_lit(x, window):
    shot = Screenshot(x, window)
    lit = set()
    for choice, (top, _) in BOXES.items():
        x1, y1, x2, y2 = cell_pixels(top + 1, 12)
        if DIGIT in shot.colours(x1, y1, x2, y2):
            lit.add(choice)
    return lit


def to_main_menu(x, window):
    """F2: the program waits a second, then draws the main menu (its four digits) with the pointer in the top
    left cell."""
    key(x, window, "F2")
    x1, y1, x2, y2 = cell_pixels(1, 1)
    wait_for("the main menu", lambda: digits_lit(x, window) == set(BOXES) and (255, 255, 255) in Screenshot(
        x, window).colours(x1, y1, x2, y2))


@contextlib.contextmanager
def fresh_program(x, what):
    """A fresh program and its window; the program is ended afterwards if it still runs."""
    program = subprocess.Popen([PROGRAM], env=x.env, stderr=subprocess.PIPE)
    try:
        try:
            window = find_window(x)
        except AssertionError:
            state = "ended: %r" % program.stderr.read() if program.poll() is not None else "runs"
            raise AssertionError("%s: no window; the program %s; the X server %s" % (
                what, state, "runs" if x.server.poll() is None else "ended with %d" % x.server.returncode))
        yield program, window
    finally:
        if program.poll() is None:
            program.terminate()  # what comes after is not this test's business
            program.wait(timeout=patient(10))


def one_click(x, at, held, choice):
    """A fresh program at its main menu gets one click, which must choose `choice` (0: "<ESC>")."""
    what = "%s click at %s on %s" % ("held" if held else "quick", at, "box %d" % choice if choice else "<ESC>")
    with fresh_program(x, what) as (program, window):
        to_main_menu(x, window)
        click(x, window, at, held)
        if choice == 0:  # the program ends at once
            try:
                status = program.wait(timeout=patient(10))
            except subprocess.TimeoutExpired:
                raise AssertionError(what + " did not end the program")
            check(status == 0, "%s: ended with %d: %s" % (what, status, program.stderr.read()))
        else:  # the chosen digit blinks (dark in the off phase) and the others stay lit
            wait_for(what + " to choose it", lambda: digits_lit(x, window) == set(BOXES) - {choice}, step=0.02)


def click_before_the_menu():
    """A quick click where box 2 will be, made on the title screen: the main menu that F2 then opens must not
    take it, and waits (no digit blinks for longer than the blink's phase)."""
    what = "a click on the title screen"
    with XServer() as x, fresh_program(x, what) as (_, window):
        x1, y1, x2, y2 = cell_pixels(2, 1)
        wait_for("the title screen's frame", lambda: TITLE_FRAME in Screenshot(x, window).colours(x1, y1, x2, y2))
        click(x, window, targets(*BOXES[2], 10, 14)[-1], held=False)
        to_main_menu(x, window)
        stays(what + " not choosing in the main menu", lambda: digits_lit(x, window) == set(BOXES), 1.5)


def clicks_on(choice):
    """Every place and kind of click on one target (a box, or 0 for "<ESC>"), in an X server of its own."""
    if choice == 0:
        row, left, right = ESCAPE
        places = targets(row, row, left, right)
    else:
        places = targets(*BOXES[choice], 10, 14)
    with XServer() as x:
        for held in (False, True):
            for at in places:
                one_click(x, at, held, choice)


def main():
    started = time.monotonic()
    failures = []

    def run(test, *args):
        try:
            test(*args)
        except Exception as e:  # reported below, with the other targets' results
            failures.append(str(e))

    # One server a target, side by side: a choice takes a fresh program, and the targets do not depend on each other.
    workers = [threading.Thread(target=run, args=(clicks_on, choice)) for choice in (*BOXES, 0)]
    workers.append(threading.Thread(target=run, args=(click_before_the_menu,)))
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    check(not failures, "\n".join(failures))
    print("window mouse end-to-end: all passed in %.1f s" % (time.monotonic() - started))


main()

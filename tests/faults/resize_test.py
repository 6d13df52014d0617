"""The terminal shrunk below 80x24 and enlarged again: a message, then the screen back exactly; at 80x24 the
tutorial goes on in a 24-row view."""
import sys

from faults_support import ABOUT, ENTER, SPACE, TITLE, Terminal, check, need, run_tests, wait_for

need("tmux")
PROGRAM = sys.argv[1]
MESSAGE = "Please enlarge the terminal to at least 80x24."


def resize(pane, cols, rows):
    pane.tmux("resize-window", "-t", pane.name, "-x", str(cols), "-y", str(rows))


def full_capture(pane):
    """Every cell as it looks: its character and background, and the foreground of a visible character."""
    return [[(ch, fg if ch != " " else None, bg) for ch, fg, bg in row] for row in pane.capture()]


def steady(look):
    """What `look` gives once the screen is drawn to its end: the same at two looks a fifth of a second apart."""
    last = [None]

    def same():
        now = look()
        steady = now == last[0]
        last[0] = now
        return steady and now
    return wait_for("the screen to be drawn", same, step=0.2)


def shrink_and_enlarge(cols, rows):
    def test():
        pane = Terminal([PROGRAM])
        try:
            pane.wait_text(TITLE)
            pane.press(SPACE)
            pane.wait_text(ABOUT)  # a screen without a clock: it must come back cell for cell
            before = steady(lambda: full_capture(pane))
            resize(pane, cols, rows)
            # The message may be wrapped to the narrow terminal's width.
            wait_for("the message", lambda: MESSAGE in " ".join(pane.screen().split()))
            resize(pane, 80, 25)
            wait_for("the screen back exactly", lambda: full_capture(pane) == before)
            pane.press(ENTER)  # and it still answers keys
            pane.wait_text("Strike the ENTER key to proceed")
        finally:
            pane.close()
    test.__name__ = "shrunk_to_%dx%d_and_back" % (cols, rows)
    return test


def shown_in_24_rows():
    """At 80x24 the About screen's text rows are all there, and keys still work."""
    pane = Terminal([PROGRAM])
    try:
        pane.wait_text(TITLE)
        pane.press(SPACE)
        about = pane.wait_text(ABOUT)
        resize(pane, 80, 24)
        wait_for("the 24-row view", lambda: pane.screen().splitlines()[:24] == about.splitlines()[:24]
                 and MESSAGE not in " ".join(pane.screen().split()))
        pane.press(ENTER)
        pane.wait_text("Strike the ENTER key to proceed")
    finally:
        pane.close()


run_tests(shrink_and_enlarge(79, 25), shrink_and_enlarge(80, 23), shrink_and_enlarge(40, 12), shown_in_24_rows)

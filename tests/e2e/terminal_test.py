"""vesktut under the terminal host in a real terminal (tmux, 80x25)."""
import os
import shutil
import signal
import sys
import tempfile
import time

from e2e_support import Pane, children, check, need, restored, wait_for

need("tmux")
PROGRAM = sys.argv[1]
ENV = {"VESK_DISPLAY": "terminal"}


def version_screen():
    """/? shows the version screen, which stays in the terminal as plain text once the program has ended; a
    setting that cannot be used is reported on stderr and changes nothing."""
    pane = Pane([PROGRAM, "/?"], dict(ENV, VESK_SCALE="12"))
    try:
        screen = pane.exit_line()
        restored(screen, 0)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        lines = screen.splitlines()
        check(lines[0] == "vesk: VESK_SCALE=12 ignored: use a whole number from 1 to 8", screen)
        check(lines[1] == "VESKTUT v2.6 Revision 1", screen)
        check(lines[2] == "Computer based tutorial for VESK", screen)
        shown = lines[1:lines.index("EXIT=0")]
        check(shown[-1] == "Thank you for your support....", "trailing empty rows kept:\n" + screen)
        check(all(line == line.rstrip() for line in shown), "rows not trimmed:\n" + screen)
    finally:
        pane.close()


def escape_then_digit():
    """Esc and then a digit within a moment is a function key (Esc 2: F2, the main menu); Esc alone is Esc (it
    leaves the main menu and the program, leaving a blank screen behind). Cursor keys sent while the keypad is
    meant to give digits earn a hint on leaving."""
    pane = Pane([PROGRAM], ENV)
    try:
        pane.wait_text("Press the <SPACE BAR> to begin")
        pane.keys("Up")  # what a keypad 8 sends with Num Lock off
        pane.keys("Escape")
        time.sleep(0.15)  # later than the wait for the rest of a sequence, within the digit's time
        pane.keys("2")
        pane.wait_text("Press a menu choice")
        started = time.monotonic()
        pane.keys("Escape")
        screen = pane.exit_line()
        check(time.monotonic() - started < 3.0, "Esc alone took too long")
        restored(screen, 0)
        lines = screen.splitlines()
        hint = [line for line in lines if "sent cursor keys" in line]
        check(hint == ["vesk: the keypad sent cursor keys; press Num Lock to switch it on for digits."],
              "no keypad hint, or more than one:\n" + screen)
        check("Press a menu choice" not in screen, "the cleared screen left text behind:\n" + screen)
    finally:
        pane.close()


def quick_exit():
    pane = Pane([PROGRAM], ENV)
    try:
        title = pane.wait_text("Press the <SPACE BAR> to begin")
        check("HALDRIM MID-CONTINENT ARPT" in title.splitlines()[0], title)
        pane.keys("F10")
        leaving = pane.wait_text("Leaving Program...")
        check(leaving.splitlines()[11].strip() == "Leaving Program...", leaving)
        screen = pane.exit_line()
        restored(screen, 0)
        check("sent cursor keys" not in screen, "a keypad hint without cursor keys:\n" + screen)
        check(b"\x07" in pane.raw_output(), "the title screen's alarm did not ring the bell")
        check(screen.splitlines()[0] == "EXIT=0", "the screen was cleared, yet text stayed:\n" + screen)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
    finally:
        pane.close()


def muted_and_still():
    """VESK_MUTE: no bell for the alarm; VESK_NO_BLINK: the blinking banner of the title stays in sight."""
    pane = Pane([PROGRAM], dict(ENV, VESK_MUTE="1", VESK_NO_BLINK="yes"))
    try:
        pane.wait_text("Press the <SPACE BAR> to begin")
        for _ in range(8):  # over two blink periods
            check("*** HOURLY PENDING ***" in pane.screen().splitlines()[0], "the banner blinked:\n" + pane.screen())
            time.sleep(0.15)
        pane.keys("F10")
        restored(pane.exit_line(), 0)
        check(b"\x07" not in pane.raw_output(), "the bell rang although muted")
    finally:
        pane.close()


def stopped_by(kill_what, signo, status):
    """A signal to the host (or to the program) ends both and leaves the terminal restored."""
    pane = Pane([PROGRAM], ENV)
    try:
        pane.wait_text("Press the <SPACE BAR> to begin")
        host = wait_for("the host", lambda: children(pane.shell_pid()))[0]
        program = wait_for("the program", lambda: children(host))[0]
        os.kill(host if kill_what == "host" else program, signo)
        restored(pane.exit_line(), status)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        check(not os.path.exists("/proc/%d" % program), "the program outlived its host")
    finally:
        pane.close()


def missing_sibling():
    """Alone in its folder, vesktut cannot hand over to vesksup: the error screen, not a crash."""
    folder = tempfile.mkdtemp(prefix="vesk-e2e-")
    alone = os.path.join(folder, "vesktut")
    shutil.copy(PROGRAM, alone)
    pane = Pane([alone], ENV)
    try:
        pane.wait_text("Press the <SPACE BAR> to begin")
        pane.keys("Space")
        pane.wait_text("Press ENTER to continue")
        pane.keys("Enter")
        time.sleep(1.0)
        pane.keys("Enter")
        pane.wait_text("Press a menu choice")
        pane.keys("2")
        screen = pane.wait_text("Unexpected Error.  Error Number: ")
        check("53" in screen, screen)
        screen = pane.exit_line()
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        check("icanon" in screen.split(), "terminal modes not restored:\n" + screen)
        check("Unexpected Error.  Error Number:  53" in screen and "Returning to System" in screen, "the error screen did not stay:\n" + screen)
    finally:
        pane.close()
        shutil.rmtree(folder)


version_screen()
escape_then_digit()
quick_exit()
muted_and_still()
missing_sibling()
stopped_by("host", signal.SIGTERM, 128 + signal.SIGTERM)
stopped_by("host", signal.SIGHUP, 128 + signal.SIGHUP)
stopped_by("program", signal.SIGSEGV, 128 + signal.SIGSEGV)  # a crash of the program
print("terminal end-to-end: all passed")

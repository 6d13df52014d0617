"""vesktut under the terminal host in a real terminal (tmux, 80x25, and 80x24 where said)."""
import json
import os
import shutil
import signal
import sys
import tempfile
import time

from e2e_support import Pane, children, check, need, patient, restored, stays, wait_for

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


def version_screen_twenty_times():
    """/? twenty times in a row: every time the terminal's answers to the start-up queries are read before the
    shell gets the terminal back (the shell's side, terminal_probe.py, finds nothing unread)."""
    folder = tempfile.mkdtemp(prefix="vesk-e2e-")
    result = os.path.join(folder, "result.json")
    probe = os.path.join(os.path.dirname(os.path.abspath(__file__)), "terminal_probe.py")
    pane = Pane([sys.executable, probe, result, "repeat:20", PROGRAM, "/?"], ENV, report=False)
    try:
        wait_for("the probe's result", lambda: os.path.exists(result), timeout=120)
        with open(result) as f:
            runs = json.load(f)["runs"]
        leaks = [run["unread"] for run in runs if run["unread"]]
        check(len(runs) == 20 and all(run["status"] == 0 for run in runs), "runs: %r" % runs)
        check(not leaks, "the shell would get %r" % leaks)
    finally:
        pane.close()
        shutil.rmtree(folder)


def escape_then_digit():
    """Esc and then a digit within a moment is a function key (Esc 2: F2, the main menu); Esc alone is Esc (it
    leaves the main menu and the program, leaving a blank screen behind). A cursor key where no keypad key is
    awaited earns no hint."""
    pane = Pane([PROGRAM], ENV)
    try:
        pane.wait_text("Press the <SPACE BAR> to begin")
        pane.keys("Up")
        pane.keys("Escape")
        time.sleep(0.15)  # later than the wait for the rest of a sequence, within the digit's time
        pane.keys("2")
        pane.wait_text("Press a menu choice")
        started = time.monotonic()
        pane.keys("Escape")
        screen = pane.exit_line()
        check(time.monotonic() - started < patient(3.0), "Esc alone took too long")
        restored(screen, 0)
        check("sent cursor keys" not in screen, "a keypad hint for a cursor key at the title screen:\n" + screen)
        check("Press a menu choice" not in screen, "the cleared screen left text behind:\n" + screen)
    finally:
        pane.close()


def opening(pane):
    """The title, About and notes screens: on to the main menu."""
    pane.wait_text("Press the <SPACE BAR> to begin")
    pane.keys("Space")
    pane.wait_text("Press ENTER to continue")
    pane.keys("Enter")
    pane.wait_text("Strike the ENTER key to proceed")
    pane.keys("Enter")
    pane.wait_text("Press a menu choice")


def keypad_hint():
    """A cursor key while the lesson waits for a keypad key (GENOB, section 3) earns one hint on leaving."""
    pane = Pane([PROGRAM], ENV)
    try:
        opening(pane)
        pane.keys("3")
        pane.wait_text("Section 3")
        pane.keys("Enter")
        pane.wait_text("on the Auxiliary keypad", timeout=20)
        pane.keys("Up", "Up")  # what a keypad 8 sends with Num Lock off
        pane.keys("F10")
        screen = pane.exit_line()
        restored(screen, 0)
        hint = [line for line in screen.splitlines() if "sent cursor keys" in line]
        check(hint == ["vesk: the keypad sent cursor keys; press Num Lock to switch it on for digits."],
              "no keypad hint, or more than one:\n" + screen)
    finally:
        pane.close()


def suspended_and_resumed():
    """Ctrl-Z gives the shell back with the terminal restored; fg brings the same screen back, and it goes on."""
    pane = Pane(["bash", "--norc", "--noprofile", "-i"], ENV, report=False)
    try:
        quoted = "'" + PROGRAM.replace("'", "'\\''") + "'"
        pane.keys("-l", quoted)
        pane.keys("Enter")
        pane.wait_text("Press the <SPACE BAR> to begin")
        pane.keys("Space")
        pane.wait_text("Press ENTER to continue")  # the About screen: nothing on it moves
        before = steady_screen(pane)
        check(pane.title().startswith("VESK Tutorial - CAPS NUM"), "the title shows no lock state: " + pane.title())
        pane.keys("C-z")
        wait_for("the shell's prompt", lambda: "Stopped" in pane.screen() and not pane.alternate_screen_on())
        pane.keys("-l", "fg")
        pane.keys("Enter")
        wait_for("the same screen back", lambda: pane.alternate_screen_on() and pane.screen() == before)
        pane.keys("Enter")
        pane.wait_text("Strike the ENTER key to proceed")
        pane.keys("F10")
        wait_for("the end", lambda: not pane.alternate_screen_on())
        pane.keys("-l", "echo EXIT=$?")  # the status of the job that fg continued
        pane.keys("Enter")
        pane.wait_text("EXIT=0")
    finally:
        pane.close()


def steady_screen(pane):
    """The pane's screen once it is drawn to its end: the same at two looks a fifth of a second apart."""
    last = [None]

    def same():
        now = pane.screen()
        steady = now == last[0]
        last[0] = now
        return steady and now
    return wait_for("the screen to be drawn", same, step=0.2)


def in_24_rows():
    """An 80x24 terminal is asked to grow (tmux does not) and then shows the tutorial in 24 rows."""
    pane = Pane([PROGRAM], ENV)
    try:
        pane.tmux("resize-window", "-t", pane.name, "-x", "80", "-y", "24")  # within the pane's wait before it starts
        title = pane.wait_text("Press the <SPACE BAR> to begin")
        check("HALDRIM MID-CONTINENT ARPT" in title.splitlines()[0], title)
        check(b"\x1b[8;25;80t" in pane.raw_output(), "the terminal was not asked to grow")
        opening(pane)
        pane.keys("F10")
        restored(pane.exit_line(), 0)
    finally:
        pane.close()


def dumb_terminal():
    """A terminal that cannot place text gets a message saying so and what to do, and no screen."""
    pane = Pane([PROGRAM], dict(ENV, TERM="dumb"))
    try:
        screen = pane.exit_line()
        check("EXIT=1" in screen, "exit status 1 expected:\n" + screen)
        check("vesk: this terminal (TERM=dumb) cannot show the tutorial" in screen, screen)
        check("Start the tutorial in a window" in " ".join(screen.split()), screen)
        check(b"\x1b[?1049h" not in pane.raw_output(), "the screen was set up all the same")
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
        stays("the banner in sight over two blink periods",
              lambda: "*** HOURLY PENDING ***" in pane.screen().splitlines()[0], 1.2)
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
        pane.wait_text("Strike the ENTER key to proceed")
        pane.keys("Enter")
        pane.wait_text("Press a menu choice")
        pane.keys("2")
        # The whole error line: its number comes after the words, maybe in a later frame.
        pane.wait_text("Unexpected Error.  Error Number:  53")
        screen = pane.exit_line()
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        check("icanon" in screen.split(), "terminal modes not restored:\n" + screen)
        check("Unexpected Error.  Error Number:  53" in screen and "Returning to System" in screen, "the error screen did not stay:\n" + screen)
    finally:
        pane.close()
        shutil.rmtree(folder)


version_screen()
version_screen_twenty_times()
escape_then_digit()
keypad_hint()
suspended_and_resumed()
in_24_rows()
dumb_terminal()
quick_exit()
muted_and_still()
missing_sibling()
stopped_by("host", signal.SIGTERM, 128 + signal.SIGTERM)
stopped_by("host", signal.SIGHUP, 128 + signal.SIGHUP)
stopped_by("program", signal.SIGSEGV, 128 + signal.SIGSEGV)  # a crash of the program
print("terminal end-to-end: all passed")

"""Helpers of the fault tests: the programs in tmux, their processes, and the opening keys."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_walk"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from e2e_support import children, check, need, patient, restored, wait_for  # noqa: E402,F401
from walk_support import ENTER, SPACE, Terminal  # noqa: E402,F401

TITLE = "Press the <SPACE BAR> to begin"
ABOUT = "Press ENTER to continue..."
NOTES = "Strike the ENTER key to proceed"
MAIN_MENU = "Press a menu choice or <ESC> to exit the program:"


def to_main_menu(pane):
    pane.wait_text(TITLE)
    pane.press(SPACE)
    pane.wait_text(ABOUT)
    pane.press(ENTER)
    pane.wait_text(NOTES)
    pane.press(ENTER)
    pane.wait_text(MAIN_MENU)


def host_and_program(pane):
    """The host (the process the pane's shell started) and the program it forked."""
    host = wait_for("the host", lambda: children(pane.shell_pid()))[0]
    program = wait_for("the program", lambda: children(host))[0]
    return host, program


def alive(pid):
    """The process exists and is not a zombie waiting to be reaped."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def only_shell_lines(screen):
    """The pane once the program is gone shows nothing but what the shell printed after it."""
    extra = [line for line in screen.splitlines()
             if line.strip() and not line.startswith("EXIT=") and line.strip() not in ("icanon", "-icanon", "echo", "-echo")]
    check(not extra, "stray output left on the terminal:\n" + screen)


def run_tests(*tests):
    failed = 0
    for test in tests:
        try:
            test()
            print("passed: " + test.__name__)
        except AssertionError as e:
            failed += 1
            print("FAILED: %s\n%s" % (test.__name__, e))
    if failed:
        sys.exit(1)

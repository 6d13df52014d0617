"""No display and no terminal: the EGA message on stderr and a non-zero exit status. A frozen X
server (it accepts the connection and never answers) is given up after about 2 s: then the
terminal when there is one, else the same message."""
import contextlib
import os
import shutil
import signal
import subprocess
import sys
import time

from faults_support import TITLE, Terminal, check, patient, restored, run_tests
from window_support import XServer

PROGRAM = sys.argv[1]
MESSAGE = ("Sorry, but this program doesn't seem to work with your computer.\n"
           "This program requires EGA or better graphics capability.\n")
NOT_ANSWERED = b"the display did not answer"


@contextlib.contextmanager
def stopped_x_server():
    """An X server stopped with SIGSTOP: the kernel still queues connections to it, but it never answers."""
    with XServer() as x:
        x.server.send_signal(signal.SIGSTOP)
        try:
            yield x.env["DISPLAY"]
        finally:
            x.server.send_signal(signal.SIGCONT)


def alone(env):
    """The program without a controlling terminal (a new session, so /dev/tty cannot be opened either)."""
    started = time.monotonic()
    try:
        run = subprocess.run([PROGRAM], stdin=subprocess.DEVNULL, capture_output=True, env=env,
                             start_new_session=True, timeout=patient(20))
    except subprocess.TimeoutExpired:
        raise AssertionError("still running after %.0f s" % patient(20))
    check(run.returncode != 0, "exit status 0")
    check(MESSAGE.encode() in run.stderr, "the message is not on stderr: %r" % run.stderr)
    check(run.stdout == b"", "output on stdout: %r" % run.stdout)
    return run, time.monotonic() - started


def plain_env(**settings):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "VESK_DISPLAY")}
    env.update(settings)
    return env


def without_display(forced):
    def test():
        alone(plain_env(**({"VESK_DISPLAY": forced} if forced else {})))
    test.__name__ = "no_display_" + (forced or "chosen")
    return test


def frozen_display(forced):
    def test():
        with stopped_x_server() as display:
            run, seconds = alone(plain_env(DISPLAY=display, **({"VESK_DISPLAY": forced} if forced else {})))
        check(NOT_ANSWERED in run.stderr, "no word of the silent display: %r" % run.stderr)
        check(seconds < 5 + patient(1), "the message came after %.1f s" % seconds)
    test.__name__ = "frozen_display_" + (forced or "chosen")
    return test


def frozen_display_falls_back_to_the_terminal():
    with stopped_x_server() as display:
        pane = Terminal([PROGRAM], {"DISPLAY": display, "VESK_DISPLAY": ""})
        try:
            pane.wait_text(TITLE)
            pane.press("\x00\x44")  # F10
            restored(pane.exit_line(), 0)
            check(NOT_ANSWERED in pane.raw_output(), "no word of the silent display")
        finally:
            pane.close()


tests = [without_display(None), without_display("terminal"), without_display("sdl")]
if shutil.which("Xvfb"):
    tests += [frozen_display(None), frozen_display("sdl")]
    if shutil.which("tmux"):
        tests.append(frozen_display_falls_back_to_the_terminal)
else:
    print("frozen display not checked: no Xvfb")
run_tests(*tests)

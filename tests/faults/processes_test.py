"""The host or the program killed, and the signals that stop the host."""
import os
import re
import signal
import sys
import time

from faults_support import (Terminal, alive, check, host_and_program, need, only_shell_lines, restored, run_tests,
                            TITLE)

need("tmux")
PROGRAM = sys.argv[1]


def host_killed():
    """SIGKILL to the host: nothing can restore the terminal, but the program must not outlive it."""
    pane = Terminal([PROGRAM])
    try:
        pane.wait_text(TITLE)
        host, program = host_and_program(pane)
        os.kill(host, signal.SIGKILL)
        killed = time.monotonic()
        while alive(program) and time.monotonic() - killed < 5:
            time.sleep(0.02)
        took = time.monotonic() - killed
        check(not alive(program), "the program still runs 5 s after its host was killed")
        check(took <= 1.0, "the program ended %.2f s after its host was killed (more than a second)" % took)
        print("  the program ended %.2f s after the host" % took)
    finally:
        pane.close()


def program_killed():
    """SIGKILL to the program: the host restores the terminal and exits non-zero (the program's
    last screen may stay behind as text, as a DOS program's did)."""
    pane = Terminal([PROGRAM])
    try:
        pane.wait_text(TITLE)
        host, program = host_and_program(pane)
        os.kill(program, signal.SIGKILL)
        screen = pane.exit_line()
        restored(screen, 128 + signal.SIGKILL)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        check(not alive(host), "the host outlived its program")
    finally:
        pane.close()


def stopped_by(signo):
    def test():
        pane = Terminal([PROGRAM])
        try:
            pane.wait_text(TITLE)
            host, program = host_and_program(pane)
            os.kill(host, signo)
            screen = pane.exit_line()
            restored(screen, 128 + signo)
            check(not pane.alternate_screen_on(), "still on the alternate screen")
            only_shell_lines(screen)
            raw = pane.raw_output()
            after = raw[raw.rfind(b"\x1b[?1049l") + len(b"\x1b[?1049l"):]
            text = re.sub(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b[@-_]", b"", after.split(b"EXIT=")[0])
            check(not text.strip(), "output after the terminal was restored: %r" % text)
            check(not alive(program), "the program outlived its host")
        finally:
            pane.close()
    test.__name__ = "host_stopped_by_" + signal.Signals(signo).name
    return test


run_tests(host_killed, program_killed, stopped_by(signal.SIGINT), stopped_by(signal.SIGTERM),
          stopped_by(signal.SIGHUP))

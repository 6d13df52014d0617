"""No display and no terminal: the EGA message on stderr and a non-zero exit status."""
import os
import subprocess
import sys

from faults_support import check, run_tests

PROGRAM = sys.argv[1]
MESSAGE = ("Sorry, but this program doesn't seem to work with your computer.\n"
           "This program requires EGA or better graphics capability.\n")


def without_display(forced):
    def test():
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "VESK_DISPLAY")}
        if forced:
            env["VESK_DISPLAY"] = forced
        # A new session has no controlling terminal, so /dev/tty cannot be opened either.
        run = subprocess.run([PROGRAM], stdin=subprocess.DEVNULL, capture_output=True, env=env,
                             start_new_session=True, timeout=20)
        check(run.returncode != 0, "exit status 0")
        check(MESSAGE.encode() in run.stderr, "the message is not on stderr: %r" % run.stderr)
        check(run.stdout == b"", "output on stdout: %r" % run.stdout)
    test.__name__ = "no_display_" + (forced or "chosen")
    return test


run_tests(without_display(None), without_display("terminal"), without_display("sdl"))

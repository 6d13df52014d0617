"""vesktut in a real xterm (Debian's, at its defaults, on an Xvfb server): after every way out the terminal is as
it was found. The shell's side (terminal_probe.py) records the modes and the terminal's answers to its queries
before and after, and what the terminal sent that nobody read, which a shell would have taken as typed."""
import json
import os
import signal
import subprocess
import sys
import tempfile

from e2e_support import check, guarded, need, wait_for
from window_support import XServer

need("xterm", "Xvfb", "xdotool", "xprop")
PROGRAM = sys.argv[1]
PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "terminal_probe.py")


class Shows:
    """Among an xterm's keys: wait until the terminal has been sent this text."""

    def __init__(self, text):
        self.text = text.encode()


def in_xterm(x, mode, args, keys=()):
    """Runs the probe in a new 80x25 xterm titled "original"; `keys` are pressed once the tutorial's title shows
    (where a Shows stands, once the terminal got its text: xterm logs what it is sent). Returns the probe's
    result."""
    folder = tempfile.mkdtemp(prefix="vesk-xterm-")
    result = os.path.join(folder, "result.json")
    log = os.path.join(folder, "xterm.log")
    env = dict(x.env, VESK_DISPLAY="terminal")
    terminal = guarded(subprocess.Popen(["xterm", "-geometry", "80x25", "-T", "original", "-l", "-lf", log, "-e",
                                         sys.executable, PROBE, result, mode] + list(args), env=env,
                                        stderr=subprocess.DEVNULL))
    try:
        if keys:
            window = wait_for("the tutorial's title", lambda: x.run(
                "xdotool", "search", "--name", "^VESK Tutorial", check_output=False).split())[0]
            x.run("xdotool", "windowfocus", "--sync", window)
            for key in keys:
                if isinstance(key, Shows):
                    wait_for(repr(key.text), lambda: key.text in open(log, "rb").read())
                else:
                    x.run("xdotool", "key", key)
        wait_for("the probe's result", lambda: os.path.exists(result), timeout=120)
        with open(result) as f:
            return json.load(f)
    finally:
        if terminal.poll() is None:
            terminal.kill()
        terminal.wait()
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


def as_found(what, result, status):
    """Every run ended with `status` and left nothing unread; modes, answers and title as before."""
    for i, run in enumerate(result["runs"]):
        check(run["status"] == status, "%s, run %d: status %s: %s" % (what, i + 1, run["status"], run["stderr"]))
        check(run["unread"] == "", "%s, run %d: the shell would get %r" % (what, i + 1, run["unread"]))
    check(result["after"]["modes"] == result["before"]["modes"], "%s: terminal modes not restored" % what)
    check(result["after"]["answers"] == result["before"]["answers"],
          "%s: the terminal answers %r, before %r" % (what, result["after"]["answers"], result["before"]["answers"]))
    check(result["title"].endswith('"original"'), "%s: the title is %s" % (what, result["title"]))


with XServer() as x:
    # The baseline itself must show what is checked: xterm answers each query.
    found = in_xterm(x, "run", [PROGRAM, "--version"])
    for answer in ("\x1b[?1049;2$y", "\x1b[?25;1$y", "\x1b[>4;0m", "\x1bP1$r2 q"):  # the steady cursor's style too
        check(answer in found["before"]["answers"], "xterm did not answer %r: %r" % (answer, found["before"]))
    as_found("--version", found, 0)

    as_found("/? 20 times", in_xterm(x, "repeat:20", [PROGRAM, "/?"]), 0)
    as_found("F10", in_xterm(x, "run", [PROGRAM], keys=["F10"]), 0)
    as_found("Esc in the main menu", in_xterm(x, "run", [PROGRAM], keys=["Escape", "2", Shows("Press a menu choice"), "Escape"]), 0)
    refused = in_xterm(x, "run", ["TERM=unknown-xyz", PROGRAM])
    as_found("TERM refused", refused, 1)
    check("the terminal database does not know it" in refused["runs"][0]["stderr"], refused["runs"][0]["stderr"])
    as_found("SIGTERM to the host", in_xterm(x, "signal:%d" % signal.SIGTERM, [PROGRAM]), 128 + signal.SIGTERM)
    killed = in_xterm(x, "signal:%d" % signal.SIGKILL, [PROGRAM])
    as_found("the host killed", killed, -signal.SIGKILL)
print("xterm end-to-end: all passed")

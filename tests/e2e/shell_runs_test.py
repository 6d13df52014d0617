"""vesktut started again and again from an interactive bash, as a person would, and ended by /?, F10 and kill -9 of
its display host: in a real xterm (on an Xvfb server), directly or over a slow line (line_relay.py: 2400 bytes a
second, or 150 ms each way), and in tmux. After every run nothing reached the shell's command line and readline
still edits it: a line typed as " MARK-n", Home (Ctrl-A) and "m" runs once as "m MARK-n" (in the cooked, echoing
modes a restore from the background would leave, it would be one line " MARK-n^Am" that runs nothing), and the
terminal's title is given back.

    shell_runs_test.py LINE PROGRAM

LINE `throttle:2400` or `delay:150`: /?, F10 and kill -9 ten times each in xterm over that line; `direct`: kill -9
twenty times in xterm and in tmux. Each group of runs in a terminal of its own, side by side."""
import concurrent.futures
import os
import signal
import subprocess
import sys
import tempfile
import time

from e2e_support import Pane, check, children, gone, guarded, need, wait_for
from window_support import XServer

need("xterm", "Xvfb", "xdotool", "xprop", "tmux", "bash")
LINE, PROGRAM = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))


class Shell:
    """An interactive bash whose functions r (the tutorial, then its exit status to the log) and m (its word to the
    log) the test types; the log and its other files in a folder of its own."""

    def __init__(self, folder):
        self.log = os.path.join(folder, "log")
        self.info = os.path.join(folder, "info")
        self.rc = os.path.join(folder, "rc")
        with open(self.rc, "w") as f:
            f.write("PS1='$ '\nHISTFILE=/dev/null\nunset DISPLAY WAYLAND_DISPLAY\nexport VESK_DISPLAY=terminal\n"
                    "r() { '%s' \"$@\"; echo \"END $?\" >> '%s'; }\nm() { echo \"$1\" >> '%s'; }\n"
                    "echo $$ > '%s.part' && mv '%s.part' '%s'\n" % (PROGRAM, self.log, self.log, self.info,
                                                                    self.info, self.info))
        self.command = ["bash", "--noprofile", "--rcfile", self.rc, "-i"]

    def pid(self):
        return int(wait_for("the shell", lambda: os.path.exists(self.info) and open(self.info).read().strip(), 10))

    def lines(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="latin-1") as f:
            return f.read().splitlines()


class InXterm:
    """The shell in an 80x25 xterm (TERM xterm-256color) titled "shell", over `line`."""

    def __init__(self, x, shell, line):
        self.x = x
        relay = [sys.executable, os.path.join(HERE, "line_relay.py"), line]
        self.terminal = guarded(subprocess.Popen(
            ["xterm", "-tn", "xterm-256color", "-geometry", "80x25", "-T", "shell", "-e"] + relay + shell.command,
            env=x.env, stderr=subprocess.DEVNULL))
        self.window = wait_for("the xterm", lambda: x.run("xdotool", "search", "--onlyvisible", "--pid",
                                                        str(self.terminal.pid), check_output=False).split(), 15)[0]
        x.run("xdotool", "windowfocus", "--sync", self.window)

    def type(self, text):
        self.x.run("xdotool", "type", "--delay", "5", text)

    def key(self, name):
        self.x.run("xdotool", "key", name)

    def title(self):
        out = self.x.run("xprop", "-id", self.window, "WM_NAME", check_output=False)
        return out.split("=", 1)[1].strip().strip('"') if "=" in out else ""

    def close(self):
        if self.terminal.poll() is None:
            self.terminal.kill()
        self.terminal.wait()


class InTmux:
    """The shell in a tmux pane of 80x25."""

    def __init__(self, shell):
        self.pane = Pane(shell.command, report=False)

    def type(self, text):
        self.pane.keys("-l", text)

    def key(self, name):
        self.pane.keys({"Return": "Enter", "ctrl+a": "C-a"}.get(name, name))

    def title(self):
        return self.pane.title()

    def close(self):
        self.pane.close()


def host_of(shell_pid):
    """The tutorial's display host: the shell's child (its program is the host's)."""
    return wait_for("the display host", lambda: children(shell_pid), 10)[0]


def runs(terminal, shell, endings, line_seconds):
    """Each of `endings` ("/?", "F10" or "kill") once, in turn, each followed by a mark; then checks the log."""
    shell_pid = shell.pid()
    wait_for("the shell's title", lambda: terminal.title() == "shell" or terminal.title(), 10)
    original = terminal.title()
    expected = []
    for n, ending in enumerate(endings, 1):
        terminal.type("r /?" if ending == "/?" else "r")
        terminal.key("Return")
        if ending != "/?":
            wait_for("the tutorial (run %d)" % n, lambda: terminal.title().startswith("VESK Tutorial"), line_seconds)
            if ending == "F10":
                terminal.key("F10")
            else:
                host = host_of(shell_pid)
                program = children(host)
                os.kill(host, signal.SIGKILL)
        status = {"/?": 0, "F10": 0, "kill": 128 + signal.SIGKILL}[ending]
        expected += ["END %d" % status, "MARK-%d" % n]
        wait_for("run %d (%s) to end" % (n, ending), lambda: len(shell.lines()) >= len(expected) - 1, line_seconds)
        if ending == "kill":
            wait_for("the program to end", lambda: all(gone(p) for p in program), 10)
        wait_for("the title given back (run %d, %s)" % (n, ending), lambda: terminal.title() == original,
                 line_seconds)
        terminal.type(" MARK-%d" % n)
        terminal.key("ctrl+a")
        terminal.type("m")
        terminal.key("Return")
        try:
            wait_for("the mark of run %d (%s)" % (n, ending), lambda: len(shell.lines()) >= len(expected), 5)
        except AssertionError:
            pass
        check(shell.lines() == expected, "after run %d (%s) the shell's log is %r, not %r"
              % (n, ending, shell.lines(), expected))


def in_xterm(line, endings, seconds, folder):
    """`endings` in a shell of its own in an xterm on an X server of its own (so that typing goes to it alone)."""
    with XServer() as x:
        shell = Shell(tempfile.mkdtemp(dir=folder))
        terminal = InXterm(x, shell, line)
        try:
            runs(terminal, shell, endings, seconds)
        finally:
            terminal.close()


def in_tmux(endings, seconds, folder):
    shell = Shell(tempfile.mkdtemp(dir=folder))
    terminal = InTmux(shell)
    try:
        runs(terminal, shell, endings, seconds)
    finally:
        terminal.close()


def main():
    """The groups of runs side by side."""
    with tempfile.TemporaryDirectory(prefix="vesk-e2e-") as folder, concurrent.futures.ThreadPoolExecutor() as pool:
        if LINE == "direct":
            groups = [pool.submit(in_xterm, LINE, ["kill"] * 20, 15, folder),
                      pool.submit(in_tmux, ["kill"] * 20, 15, folder)]
        else:
            # F10 ends with the tutorial's own closing screen, a few seconds: its ten runs in two terminals.
            groups = [pool.submit(in_xterm, LINE, endings, 30, folder)
                      for endings in (["/?"] * 10, ["F10"] * 5, ["F10"] * 5, ["kill"] * 10)]
        for group in groups:
            group.result()
    print("shell runs over %s: all passed" % LINE)


main()

"""Helpers for the end-to-end tests: a program in a tmux pane, and in an Xvfb window."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77  # ctest's skip code (SKIP_RETURN_CODE)

# Every deadline of the tests is multiplied by VESK_TEST_PATIENCE (default 1): more on a slow or busy machine.
# The deadlines are sized from the slow case; a test never waits for a time, only for a condition, until one.
PATIENCE = max(1.0, float(os.environ.get("VESK_TEST_PATIENCE") or 1))


def patient(seconds):
    """`seconds` of a deadline, scaled by VESK_TEST_PATIENCE."""
    return seconds * PATIENCE


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(SKIP)


class Guard:
    """guard.py, started on first use: ends the tmux servers and processes handed to it once this test is gone,
    also when it is killed."""

    process = None
    lock = threading.Lock()  # tests that start servers side by side

    @classmethod
    def watch(cls, *line):
        with cls.lock:
            if cls.process is None:
                script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "guard.py")
                cls.process = subprocess.Popen([sys.executable, script], stdin=subprocess.PIPE,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
                cls.process.wait()  # the guard's first process leaves at once; its child goes on
            cls.process.stdin.write(" ".join(str(part) for part in line) + "\n")
            cls.process.stdin.flush()


def guarded(process):
    """`process` (a Popen), ended by the guard should this test end before it does; returns it."""
    with open("/proc/%d/stat" % process.pid) as f:
        Guard.watch("pid", process.pid, f.read().rsplit(")", 1)[1].split()[19])
    return process


def wait_for(what, check, timeout=20.0, step=0.05):
    """What `check` returns once it is true, asked every `step` seconds; fails after `timeout` seconds (scaled by
    VESK_TEST_PATIENCE)."""
    began = time.monotonic()
    end = began + patient(timeout)
    while True:
        got = check()
        if got:
            return got
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for %s (%.1f s)" % (what, time.monotonic() - began))
        time.sleep(step)


def stays(what, check, seconds, step=0.05):
    """Fails as soon as `check` is false while `seconds` pass: for what must hold over a span, never scaled."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not check():
            raise AssertionError(what + " did not hold")
        time.sleep(step)


class Pane:
    """A detached tmux session (80x25 unless `size` says otherwise) running `command`, then (with `report`) printing
    its exit status and terminal modes. Its socket and log live in a folder of its own, which close() removes."""

    def __init__(self, command, env=None, report=True, size=(80, 25)):
        self.name = "vesk-e2e-%d" % os.getpid()
        self.size = size
        self.server = None
        self.folder = tempfile.mkdtemp(prefix="vesk-e2e-")
        self.socket = os.path.join(self.folder, "tmux")
        self.log = os.path.join(self.folder, "raw.log")
        quoted = " ".join("'" + part.replace("'", "'\\''") + "'" for part in command)
        script = quoted + ('; sleep 3600' if not report else '; echo "EXIT=$?"; stty -a | tr " ;" "\\n\\n" | grep -x -E -e \"-?icanon\" -e \"-?echo\"; sleep 3600')
        environment = " ".join("%s='%s'" % kv for kv in (env or {}).items())
        Guard.watch("tmux", self.socket)
        Guard.watch("folder", self.folder)
        try:
            self.tmux("new-session", "-d", "-s", self.name, "-x", str(size[0]), "-y", str(size[1]),
                      "env -u DISPLAY -u WAYLAND_DISPLAY %s sh -c 'sleep 0.3; %s'" % (environment, script.replace("'", "'\\''")))
            self.tmux("pipe-pane", "-t", self.name, "-o", "cat >> '%s'" % self.log)
            self.server = int(self.tmux("display-message", "-p", "#{pid}").strip())
        except BaseException:
            self.close()
            raise

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), check=True, capture_output=True, text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-t", self.name, "-p")

    def keys(self, *keys):
        self.tmux("send-keys", "-t", self.name, *keys)

    def alternate_screen_on(self):
        return self.tmux("display-message", "-t", self.name, "-p", "#{alternate_on}").strip() == "1"

    def title(self):
        return self.tmux("display-message", "-t", self.name, "-p", "#{pane_title}").strip()

    def shell_pid(self):
        return int(self.tmux("display-message", "-t", self.name, "-p", "#{pane_pid}").strip())

    def wait_text(self, text, timeout=20.0):
        return wait_for(repr(text), lambda: text in self.screen() and self.screen(), timeout)

    def to_main_menu(self, timeout=20.0):
        """From the title screen through the About and notes screens to the main menu."""
        for key, next_prompt in (("Space", "Press ENTER to continue"), ("Enter", "Strike the ENTER key to proceed"),
                                 ("Enter", "Press a menu choice")):
            self.keys(key)
            self.wait_text(next_prompt, timeout)

    def exit_line(self, timeout=20.0):
        """The screen once the program has ended and the shell has printed its exit status and terminal modes."""
        return wait_for("the program to end", lambda: reported(self.screen()), timeout)

    def raw_output(self):
        with open(self.log, "rb") as f:
            return f.read()

    def close(self):
        """Ends the tmux server, and with it the pane's processes, then removes the folder."""
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
        if self.server is not None:
            try:
                wait_for("the tmux server to end", lambda: not os.path.exists("/proc/%d" % self.server), timeout=3)
            except AssertionError:
                os.kill(self.server, signal.SIGKILL)
        shutil.rmtree(self.folder, ignore_errors=True)


MODES = ("icanon", "-icanon", "echo", "-echo")


def reported(screen):
    """`screen` when it shows the exit status and, after it, both terminal modes; otherwise None."""
    lines = [line.strip() for line in screen.splitlines()]
    ends = [i for i, line in enumerate(lines) if line.startswith("EXIT=")]
    return screen if ends and sum(line in MODES for line in lines[ends[-1]:]) >= 2 else None


def children(pid):
    out = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


def gone(pid):
    """The process has ended (a zombie that nobody reaped yet has too)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def restored(screen, status):
    """The pane shows the shell again: the exit status, and the terminal back in its cooked, echoing mode."""
    lines = [line.strip() for line in screen.splitlines()]
    check("EXIT=%d" % status in lines, "exit status %d expected:\n%s" % (status, screen))
    check("icanon" in lines and "echo" in lines, "terminal modes not restored:\n%s" % screen)

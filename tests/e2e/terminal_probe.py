"""The shell's side of a terminal, for the end-to-end tests: runs the tutorial in the terminal it was started in
and then asks the terminal, as a program started after it would, what state it is in.

    terminal_probe.py RESULT MODE [NAME=VALUE ...] PROGRAM [ARGUMENT ...]

MODE is `run` (the program once, to its end), `repeat:N` (N times in a row) or `signal:N` (signal N to the
display host once its program runs, then wait for both). Before and after, the terminal's modes and its
answers to a row of queries are recorded; after each run, whatever the terminal sent that nobody read (which
a shell would take as typed). RESULT gets it all as JSON."""
import json
import os
import select
import signal
import subprocess
import sys
import termios
import time

from e2e_support import gone, patient

# Alternate screen, cursor shown, line wrap, mouse reports (DECRQM), modifyOtherKeys, the keyboard protocol, the
# cursor style (DECRQSS), and the device attributes last: the answer to it ends the answers.
QUERIES = b"\x1b[?1049$p\x1b[?25$p\x1b[?7$p\x1b[?1003$p\x1b[?1006$p\x1b[?4m\x1b[?u\x1bP$q q\x1b\\\x1b[c"


def read_for(fd, seconds, until=None):
    got = b""
    end = time.monotonic() + seconds
    while time.monotonic() < end and not (until and until(got)):
        ready, _, _ = select.select([fd], [], [], max(0.0, end - time.monotonic()))
        if ready:
            got += os.read(fd, 4096)
    return got


def raw(fd, modes):
    quiet = list(modes)
    quiet[3] &= ~(termios.ICANON | termios.ECHO)
    quiet[6] = list(quiet[6])
    quiet[6][termios.VMIN], quiet[6][termios.VTIME] = 0, 0
    termios.tcsetattr(fd, termios.TCSANOW, quiet)


def state(fd):
    """The terminal's modes and its answers to QUERIES."""
    modes = termios.tcgetattr(fd)
    raw(fd, modes)
    os.write(fd, QUERIES)
    answers = read_for(fd, patient(3.0), until=lambda got: b"\x1b[?" in got and got.endswith(b"c"))
    termios.tcsetattr(fd, termios.TCSANOW, modes)
    return {"modes": repr(modes), "answers": answers.decode("latin-1")}


def unread(fd):
    """What the terminal holds for the next reader, and what comes within a moment."""
    modes = termios.tcgetattr(fd)
    raw(fd, modes)
    got = read_for(fd, 0.3)
    termios.tcsetattr(fd, termios.TCSANOW, modes)
    return got.decode("latin-1")


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def titled(window):
    """The terminal's title names the tutorial: its screen is up."""
    return "VESK Tutorial" in subprocess.run(["xprop", "-id", window, "WM_NAME"], capture_output=True,
                                             text=True).stdout


def run_once(command, env, signo):
    host = subprocess.Popen(command, env=env, stderr=subprocess.PIPE)
    program = None
    if signo:
        end = time.monotonic() + patient(20)
        while not children(host.pid) and time.monotonic() < end:
            time.sleep(0.05)
        program = (children(host.pid) or [None])[0]
        # The screen is up (the terminal's title is the tutorial's); the host reads the terminal's answers
        # before it gives the terminal back in any case.
        while "WINDOWID" in os.environ and not titled(os.environ["WINDOWID"]) and time.monotonic() < end:
            time.sleep(0.05)
        os.kill(host.pid, signo)
    stderr = host.communicate(timeout=patient(60))[1].decode("utf-8", "replace")
    end = time.monotonic() + patient(20)
    while program and not gone(program) and time.monotonic() < end:
        time.sleep(0.05)
    return {"status": host.returncode, "stderr": stderr}


def main():
    result_path, mode = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    while rest and "=" in rest[0]:
        name, value = rest.pop(0).split("=", 1)
        env[name] = value
    times = int(mode.split(":")[1]) if mode.startswith("repeat:") else 1
    signo = int(mode.split(":")[1]) if mode.startswith("signal:") else 0
    fd = os.open("/dev/tty", os.O_RDWR)
    result = {"before": state(fd), "runs": []}
    for _ in range(times):
        run = run_once(rest, env, signo)
        run["unread"] = unread(fd)
        result["runs"].append(run)
    result["after"] = state(fd)
    if "WINDOWID" in os.environ:
        result["title"] = subprocess.run(["xprop", "-id", os.environ["WINDOWID"], "WM_NAME"], capture_output=True,
                                         text=True).stdout.strip()
    with open(result_path + ".part", "w") as f:
        json.dump(result, f)
    os.rename(result_path + ".part", result_path)


main()

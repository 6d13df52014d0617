"""Walks of the real programs under strace, in the terminal and in a window: the only programs
ever executed are the two of the tutorial, and no file is opened for writing but the terminal,
/dev/null and the pseudo-terminals.

Terminal walk: title, About, notes, main menu 2 into section 2 in VESKSUP, F2 back to the main
menu in VESKTUT, F10. Window walk (Xvfb, sound on, no session bus set, a fake dbus-launch first
on PATH and another in the current folder with "." on PATH): the title, F2, main menu 2 into
VESKSUP, F2 back into VESKTUT, F10; neither fake may ever run.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from faults_support import ENTER, MAIN_MENU, Terminal, check, need, restored, run_tests, to_main_menu, wait_for
from window_support import MENU_DIGIT, TITLE_CLOCK, XServer, ended, find_window, key, showing

need("tmux", "strace")
PROGRAM = os.path.abspath(sys.argv[1])
BIN = os.path.dirname(PROGRAM)
VESKSUP = os.path.join(BIN, "vesksup")
ALLOWED_PROGRAMS = {PROGRAM, VESKSUP}
WRITABLE = re.compile(r"^(/dev/tty|/dev/null|/dev/pts/\d+|/dev/ptmx)$")
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT")
PICTURE = "And the"
SECTION_2 = "The Operator Interface Device (OID) is an interactive device"
STRACE = ["strace", "-f", "-qq", "-s", "256", "-e", "trace=execve,execveat,openat,open,creat"]

EXECVE = re.compile(r'^\d+\s+execve(?:at)?\((?:[^,]+,\s*)?"([^"]*)"')
OPENAT = re.compile(r'^\d+\s+(?:openat\([^,]+,|open\()\s*"([^"]*)",\s*([A-Z_|]+)')
CREAT = re.compile(r'^\d+\s+creat\("([^"]*)"')


def traced(log):
    """The programs executed (every attempt) and the files opened for writing, from an strace log."""
    executed, written = [], []
    with open(log) as f:
        for line in f:
            m = EXECVE.match(line)
            if m:
                executed.append(m.group(1))
                continue
            m = OPENAT.match(line)
            if m and any(flag in m.group(2).split("|") for flag in WRITE_FLAGS):
                written.append((m.group(1), m.group(2)))
            m = CREAT.match(line)
            if m:
                written.append((m.group(1), "creat"))
    return executed, written


def only_ours(executed, written):
    check(executed and executed[0] == PROGRAM, "strace did not start the program: %r" % executed[:3])
    check(VESKSUP in executed, "the walk never started vesksup: %r" % executed)
    check(executed.count(PROGRAM) >= 2, "the walk never came back to vesktut: %r" % executed)
    strangers = [p for p in executed if p not in ALLOWED_PROGRAMS]
    check(not strangers, "programs other than the tutorial's were executed: %r" % strangers)
    opened = ["%s (%s)" % w for w in written if not WRITABLE.match(w[0])]
    check(not opened, "files opened for writing: %r" % opened)
    print("  %d programs executed (%s), %d opens for writing, all of the terminal or /dev/null"
          % (len(executed), ", ".join(sorted({os.path.basename(p) for p in executed})), len(written)))


def terminal_walk_under_strace():
    folder = tempfile.mkdtemp(prefix="vesk-safety-")
    log = os.path.join(folder, "strace.log")
    pane = Terminal(STRACE + ["-o", log, PROGRAM])
    try:
        to_main_menu(pane)
        pane.press("2")
        pane.wait_text(PICTURE)  # the title picture of section 2, then its Enter prompt
        wait_for("the picture's Enter prompt", lambda: "<ENTER>" in "".join(pane.screen().splitlines()[22:24]))
        pane.press(ENTER)
        pane.wait_text(SECTION_2)
        pane.press("\x00\x3c")  # F2
        pane.wait_text(MAIN_MENU)
        pane.press("\x00\x44")  # F10
        restored(pane.exit_line(), 0)
        only_ours(*traced(log))
    finally:
        pane.close()
        shutil.rmtree(folder)


def fake_program(path, marker):
    """An executable at `path` that leaves `marker` behind if it ever runs."""
    with open(path, "w") as f:
        f.write("#!/bin/sh\ntouch '%s'\n" % marker)
    os.chmod(path, 0o755)


def window_walk_under_strace():
    folder = tempfile.mkdtemp(prefix="vesk-safety-")
    log = os.path.join(folder, "strace.log")
    on_path, here = os.path.join(folder, "bin"), os.path.join(folder, "here")
    os.mkdir(on_path)
    os.mkdir(here)
    fake_program(os.path.join(on_path, "dbus-launch"), os.path.join(folder, "ran-from-path"))
    fake_program(os.path.join(here, "dbus-launch"), os.path.join(folder, "ran-from-current-folder"))
    try:
        with XServer() as x:
            env = {k: v for k, v in x.env.items() if k not in ("SDL_AUDIODRIVER", "DBUS_SESSION_BUS_ADDRESS")}
            env["PATH"] = on_path + ":.:" + os.environ["PATH"]
            walk = subprocess.Popen(STRACE + ["-o", log, PROGRAM], cwd=here, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                window = find_window(x, "VESKTUT")
                showing(x, window, TITLE_CLOCK)  # the title has beeped: the speaker opened the audio device
                key(x, window, "F2")
                showing(x, window, MENU_DIGIT)  # F2 waits a second, then draws the main menu
                key(x, window, "2")
                find_window(x, "VESKSUP")
                showing(x, window, without=[MENU_DIGIT])  # section 2's picture
                key(x, window, "F2")
                find_window(x, "VESKTUT")
                showing(x, window, MENU_DIGIT)
                key(x, window, "F10")
                ended(walk, "the walk")
            finally:
                if walk.poll() is None:
                    walk.kill()
                    walk.wait()
        ran = sorted(n for n in os.listdir(folder) if n.startswith("ran-"))
        check(not ran, "a fake dbus-launch ran: %s" % ", ".join(ran))
        only_ours(*traced(log))
    finally:
        shutil.rmtree(folder)


tests = [terminal_walk_under_strace]
if shutil.which("Xvfb") and shutil.which("xdotool"):
    tests.append(window_walk_under_strace)
else:
    print("window walk not checked: no Xvfb or xdotool")
run_tests(*tests)

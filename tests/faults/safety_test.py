"""A walk of the real programs under strace: the only programs ever executed are the
two of the tutorial, and no file is opened for writing but the terminal, /dev/null
and the pseudo-terminals.

Walk: title, About, notes, main menu 2 into section 2 in VESKSUP, F2 back to the
main menu in VESKTUT, F10.
"""
import os
import re
import shutil
import sys
import tempfile
import time

from faults_support import ENTER, MAIN_MENU, Terminal, check, need, restored, run_tests, to_main_menu

need("tmux", "strace")
PROGRAM = os.path.abspath(sys.argv[1])
BIN = os.path.dirname(PROGRAM)
ALLOWED_PROGRAMS = {os.path.join(BIN, "vesktut"), os.path.join(BIN, "vesksup")}
WRITABLE = re.compile(r"^(/dev/tty|/dev/null|/dev/pts/\d+|/dev/ptmx)$")
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT")
PICTURE = "And the"
SECTION_2 = "The Operator Interface Device (OID) is an interactive device"

EXECVE = re.compile(r'^\d+\s+execve\("([^"]*)"')
OPENAT = re.compile(r'^\d+\s+openat\([^,]+,\s*"([^"]*)",\s*([A-Z_|]+)')


def walk_under_strace():
    folder = tempfile.mkdtemp(prefix="vesk-safety-")
    log = os.path.join(folder, "strace.log")
    pane = Terminal(["strace", "-f", "-qq", "-s", "256", "-e", "trace=execve,openat", "-o", log, PROGRAM])
    try:
        to_main_menu(pane)
        pane.press("2")
        pane.wait_text(PICTURE, timeout=20)  # the title picture of section 2 waits for Enter
        time.sleep(3.5)
        pane.press(ENTER)
        pane.wait_text(SECTION_2, timeout=20)
        pane.press("\x00\x3c")  # F2
        pane.wait_text(MAIN_MENU, timeout=10)
        pane.press("\x00\x44")  # F10
        restored(pane.exit_line(timeout=15), 0)
    except BaseException:
        shutil.rmtree(folder)
        raise
    finally:
        pane.close()

    executed, written = [], []
    with open(log) as f:
        for line in f:
            m = EXECVE.match(line)
            if m:
                executed.append(m.group(1))
                continue
            m = OPENAT.match(line)
            if m and any(flag in m.group(2).split("|") for flag in WRITE_FLAGS):
                written.append("%s (%s)" % (m.group(1), m.group(2)))
    shutil.rmtree(folder)

    check(executed and executed[0] == PROGRAM, "strace did not start the program: %r" % executed[:3])
    check(os.path.join(BIN, "vesksup") in executed, "the walk never started vesksup: %r" % executed)
    strangers = [p for p in executed if p not in ALLOWED_PROGRAMS]
    check(not strangers, "programs other than the tutorial's were executed: %r" % strangers)
    opened = [w for w in written if not WRITABLE.match(w.split(" (")[0])]
    check(not opened, "files opened for writing: %r" % opened)
    print("  %d programs executed (%s), %d opens for writing, all of the terminal"
          % (len(executed), ", ".join(sorted({os.path.basename(p) for p in executed})), len(written)))


run_tests(walk_under_strace)

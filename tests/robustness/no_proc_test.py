"""Without /proc (a tmpfs over it, in a mount namespace of its own): vesksup still finds
vesktut beside itself, started by its full name or by a name relative to the folder it
was started in, and a fake vesktut in the current folder never runs. Needs root."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_walk"))
from walk_support import F, Terminal, check, need  # noqa: E402

SKIP = 77
TITLE = "Press the <SPACE BAR> to begin"


def skip(reason):
    print("skipped: " + reason)
    sys.exit(SKIP)


need("tmux", "unshare")
if os.geteuid() != 0:
    skip("needs root for a mount namespace")
if subprocess.run(["unshare", "-m", "sh", "-c", "mount -t tmpfs tmpfs /proc"], capture_output=True).returncode != 0:
    skip("no mount namespace here")

BIN = os.path.dirname(os.path.abspath(sys.argv[1]))


def without_proc(start_in, program):
    """The program started by `program` from `start_in`, with /proc hidden."""
    return ["unshare", "-m", "sh", "-c", "mount -t tmpfs tmpfs /proc && cd '%s' && exec %s" % (start_in, program)]


def run(name, start_in, program, marker):
    pane = Terminal(without_proc(start_in, program))
    try:
        screen = pane.wait_text(TITLE, timeout=15)
        check("HALDRIM MID-CONTINENT ARPT" in screen.splitlines()[0], name + ": not the title screen:\n" + screen)
        pane.press(F(10))
        pane.exit_line(timeout=15)
        check(not os.path.exists(marker), name + ": the vesktut of the current folder ran")
        print("passed: " + name)
    finally:
        pane.close()
        shutil.rmtree(os.path.dirname(pane.socket), ignore_errors=True)


root = tempfile.mkdtemp(prefix="vesk-no-proc-")
try:
    programs = os.path.join(root, "programs")
    os.mkdir(programs)
    for name in ("vesktut", "vesksup"):
        shutil.copy2(os.path.join(BIN, name), programs)
    marker = os.path.join(root, "fake-ran")
    for name in ("vesktut", "vesksup"):  # in the folder the programs are started from
        fake = os.path.join(root, name)
        with open(fake, "w") as f:
            f.write("#!/bin/sh\ntouch '%s'\n" % marker)
        os.chmod(fake, 0o755)
    run("started by its full name", root, os.path.join(programs, "vesksup"), marker)
    run("started by a relative name", root, "programs/vesksup", marker)
finally:
    shutil.rmtree(root)

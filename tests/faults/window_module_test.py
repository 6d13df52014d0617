"""The window host module is loaded from its one place beside the programs and nowhere else:
programs installed without it run in the terminal, even with a display, and a module where the
same relative path from the current folder would lead is not loaded."""
import os
import shutil
import sys
import tempfile

from faults_support import TITLE, Terminal, check, need, restored, run_tests
from window_support import XServer

need("tmux", "Xvfb")
PROGRAM = os.path.abspath(sys.argv[1])
BIN = os.path.dirname(PROGRAM)


def installed_module():
    """The module of this build: the one file under <build>/lib (its folder fixed at build time)."""
    found = [os.path.join(d, f) for d, _, files in os.walk(os.path.join(BIN, "..", "lib")) for f in files
             if f == "window-host.so"]
    check(len(found) == 1, "the build holds %d window modules: %r" % (len(found), found))
    return os.path.relpath(found[0], BIN)


def without_the_module_in_the_terminal():
    relative = installed_module()
    folder = tempfile.mkdtemp(prefix="vesk-module-")
    try:
        programs = os.path.join(folder, "bin")
        os.mkdir(programs)
        for name in ("vesktut", "vesksup"):
            shutil.copy2(os.path.join(BIN, name), programs)
        # The module where its relative path leads from the current folder, not from the programs.
        here = os.path.join(folder, "work", "here")
        planted = os.path.normpath(os.path.join(here, relative))
        os.makedirs(here)
        os.makedirs(os.path.dirname(planted))
        shutil.copy2(os.path.join(BIN, relative), planted)
        with XServer() as x:
            pane = Terminal(["sh", "-c", "cd '%s' && exec '%s'" % (here, os.path.join(programs, "vesktut"))],
                            {"DISPLAY": x.env["DISPLAY"], "VESK_DISPLAY": ""})
            try:
                pane.wait_text(TITLE)
                pane.press("\x00\x44")  # F10
                restored(pane.exit_line(), 0)
            finally:
                pane.close()
    finally:
        shutil.rmtree(folder)


run_tests(without_the_module_in_the_terminal)

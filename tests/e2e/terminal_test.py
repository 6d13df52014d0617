"""vesktut under the terminal host in a real terminal (tmux, 80x25)."""
import os
import shutil
import signal
import sys
import tempfile
import time

from e2e_support import Pane, children, check, need, restored, wait_for

need("tmux")
PROGRAM = sys.argv[1]
ENV = {"VESK_DISPLAY": "terminal"}


def last_screen_of(raw):
    """What a terminal showed just before the host left the alternate screen: the output replayed in a new pane."""
    end = raw.rfind(b"\x1b[?1049l")
    check(end > 0, "the host never left the alternate screen")
    replay = raw[:end]
    path = os.path.join(tempfile.mkdtemp(prefix="vesk-e2e-"), "replay.out")
    with open(path, "wb") as f:
        f.write(replay)
    pane = Pane(["cat", path], report=False)
    try:
        time.sleep(1.0)
        return pane.screen()
    finally:
        pane.close()
        os.remove(path)


def version_screen():
    pane = Pane([PROGRAM, "/?"], ENV)
    try:
        screen = pane.exit_line()
        restored(screen, 0)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        shown = last_screen_of(pane.raw_output()).splitlines()
        check(shown[0].startswith("VESKTUT v2.6 Revision 1"), "version screen not shown:\n" + "\n".join(shown))
        check(shown[1].startswith("Computer based tutorial for VESK"), "\n".join(shown))
    finally:
        pane.close()


def quick_exit():
    pane = Pane([PROGRAM], ENV)
    try:
        title = pane.wait_text("Press the <SPACE BAR> to begin")
        check("HALDRIM MID-CONTINENT ARPT" in title.splitlines()[0], title)
        pane.keys("F10")
        leaving = pane.wait_text("Leaving Program...")
        check(leaving.splitlines()[11].strip() == "Leaving Program...", leaving)
        restored(pane.exit_line(), 0)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
    finally:
        pane.close()


def stopped_by(kill_what, signo, status):
    """A signal to the host (or to the program) ends both and leaves the terminal restored."""
    pane = Pane([PROGRAM], ENV)
    try:
        pane.wait_text("Press the <SPACE BAR> to begin")
        host = wait_for("the host", lambda: children(pane.shell_pid()))[0]
        program = wait_for("the program", lambda: children(host))[0]
        os.kill(host if kill_what == "host" else program, signo)
        restored(pane.exit_line(), status)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        check(not os.path.exists("/proc/%d" % program), "the program outlived its host")
    finally:
        pane.close()


def missing_sibling():
    """Alone in its folder, vesktut cannot hand over to vesksup: the error screen, not a crash."""
    folder = tempfile.mkdtemp(prefix="vesk-e2e-")
    alone = os.path.join(folder, "vesktut")
    shutil.copy(PROGRAM, alone)
    pane = Pane([alone], ENV)
    try:
        pane.wait_text("Press the <SPACE BAR> to begin")
        pane.keys("Space")
        pane.wait_text("Press ENTER to continue")
        pane.keys("Enter")
        time.sleep(1.0)
        pane.keys("Enter")
        pane.wait_text("Press a menu choice")
        pane.keys("2")
        screen = pane.wait_text("Unexpected Error.  Error Number: ")
        check("53" in screen, screen)
        screen = pane.exit_line()
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        check("icanon" in screen.split(), "terminal modes not restored:\n" + screen)
    finally:
        pane.close()
        shutil.rmtree(folder)


version_screen()
quick_exit()
missing_sibling()
stopped_by("host", signal.SIGTERM, 128 + signal.SIGTERM)
stopped_by("host", signal.SIGHUP, 128 + signal.SIGHUP)
stopped_by("program", signal.SIGSEGV, 128 + signal.SIGSEGV)  # a crash of the program
print("terminal end-to-end: all passed")

"""vesktut in GNU screen (in a tmux pane of 80x26: screen's status line aside, 80x25), started from a terminal that
says it has 24-bit colour (COLORTERM=truecolor): the screens in the colours of screen's own entry, and a walk from
the title to the main menu, where Esc alone ends the tutorial (screen holds a lone Esc back while mouse reports
are on, so there are none)."""
import os
import re
import shutil
import sys
import tempfile

from e2e_support import Pane, check, need, restored

need("tmux", "screen")
PROGRAM = sys.argv[1]

folder = tempfile.mkdtemp(prefix="vesk-screen-")
os.chmod(folder, 0o700)  # screen's sockets, apart from the user's own sessions
rc = os.path.join(folder, "screenrc")
with open(rc, "w") as f:
    f.write("startup_message off\nautodetach off\n")  # ends with its pane, however the test ends
pane = Pane(["screen", "-c", rc, PROGRAM], {"VESK_DISPLAY": "terminal", "COLORTERM": "truecolor",
                                            "SCREENDIR": folder}, size=(80, 26))
try:
    timeout = 10
    pane.wait_text("Press the <SPACE BAR> to begin", timeout)
    coloured = pane.tmux("capture-pane", "-t", pane.name, "-p", "-e")
    colours = set(re.findall(r"\x1b\[([0-9;]*)m", coloured))
    check(any(re.search(r"(^|;)3[1-7](;|$)", c) for c in colours) and any("44" in c for c in colours),
          "the title screen has lost its colours: %r" % colours)
    check("VESK Training Unit" in coloured and "╔" in coloured, "the title screen's drawing is gone:\n" + coloured)
    pane.to_main_menu(timeout)
    pane.keys("Escape")
    screen = pane.exit_line(timeout)
    restored(screen, 0)
finally:
    pane.close()
    shutil.rmtree(folder, ignore_errors=True)
print("GNU screen end-to-end: all passed")

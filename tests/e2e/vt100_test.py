"""vesktut with TERM=vt100 (in a tmux pane): from the title to the main menu and out, every control sequence that
draws is one the vt100 entry has (no CHA, VPA, ICH, DCH, IL, DL, ECH, REP, no cursor hiding), the text in bold,
underline and reverse video only, and the red letters of the title's name set apart from the white ones."""
import re
import sys

from e2e_support import Pane, check, need, restored

need("tmux")
PROGRAM = sys.argv[1]

pane = Pane([PROGRAM], {"VESK_DISPLAY": "terminal", "TERM": "vt100", "LANG": "C.UTF-8"})
try:
    timeout = 10
    pane.wait_text("Press the <SPACE BAR> to begin", timeout)
    # "Versatile Environmental Sensor Kit": the capitals red, the rest white, both bright: they look apart.
    title = pane.tmux("capture-pane", "-t", pane.name, "-p", "-e")
    line = next(l for l in title.splitlines() if "ersatile" in l)
    check(re.search(r"V(\x1b\[[0-9;]*m)+ersatile", line), "V and ersatile look alike: %r" % line)
    pane.to_main_menu(timeout)
    pane.keys("Escape")
    restored(pane.exit_line(timeout), 0)
    out = pane.raw_output().decode("utf-8", "replace")
    drawing = re.findall(r"\x1b\[([0-9;?]*)([@A-Za-z])", out)
    beyond = sorted(set(p + f for p, f in drawing if f in "GdXP@LMb" or p == "?25"))
    check(not beyond, "sequences the vt100 entry lacks: %r" % beyond)
    attributes = set(p for p, f in drawing if f == "m")
    check(all(set(a.split(";")) <= {"", "0", "1", "4", "7"} for a in attributes), "colours sent: %r" % attributes)
finally:
    pane.close()
print("vt100 end-to-end: all passed")

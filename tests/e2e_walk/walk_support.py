"""Roads through the tutorial in a real terminal: the keys a trainee types, and the
screens the programs must show before each of them.

A road is a list of keys. The expected screen before each key comes from
road_screens (the same programs on the scripted device, same keys); the real
programs run in tmux at 80x25 with a 24-bit-colour terminal type, and before
each key the driver waits until the pane shows that screen, text and colours.
Rows that depend on the clock or on how long the trainee waited are left out:
road_screens runs fourteen times: its clock started in each of the hour's twelve
five-minute slots, on two dates and at four hours, and with two other reading
times; only rows that agree in all runs are compared.
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e_support import Pane, check, need, restored, wait_for  # noqa: E402,F401

TERMINAL_ENV = {"TERM": "xterm-256color", "COLORTERM": "truecolor", "VESK_DISPLAY": "terminal", "VESK_NO_BLINK": "1"}

# ---------------------------------------------------------------- keys

ENTER, ESC, SPACE, BACKSPACE = "\r", "\x1b", " ", "\b"
DOWN, UP = "\x00\x50", "\x00\x48"


def F(n):
    return "\x00" + chr(58 + n if n <= 10 else 133 + n - 11)


class Pad(str):
    """A numeric-keypad key (the terminal's keypad sends its digit with Num Lock on)."""


def pad(digits):
    return [Pad(d) for d in digits]


def typed(text):
    return list(text)


def enters(n):
    return [ENTER] * n


TMUX_NAMES = {ENTER: "Enter", ESC: "Escape", SPACE: "Space", BACKSPACE: "BSpace", DOWN: "Down", UP: "Up"}
TMUX_NAMES.update({F(n): "F%d" % n for n in range(1, 13)})


def tmux_key(key):
    """send-keys arguments for one key."""
    if key in TMUX_NAMES:
        return [TMUX_NAMES[key]]
    return ["-l", str(key)]


# ---------------------------------------------------------------- colours


def ega_rgb(colour):
    def channel(primary, secondary):
        return (0xAA if colour >> primary & 1 else 0) + (0x55 if colour >> secondary & 1 else 0)

    return (channel(2, 5), channel(1, 4), channel(0, 3))


# ---------------------------------------------------------------- expected screens


class Screen:
    def __init__(self, mode, pointer, palette, rows, cells):
        self.mode = mode  # 0 text, 9 graphics
        self.pointer = pointer  # (row, col) 0-based of the mouse pointer's cell, or None
        self.palette = palette
        self.rows = rows  # 25 strings of 80 characters
        self.cells = cells  # 25 strings of 80 cells, three hex digits each: fg, bg, blink

    def rgb(self, attribute):
        return ega_rgb(self.palette[attribute])

    def attributes(self, row, col):
        """(fg, bg) of a cell, 0-based."""
        text = self.cells[row]
        return int(text[3 * col], 16), int(text[3 * col + 1], 16)


def road_screens(helper, road, start, reading=60):
    """The screen before each key of `road` (and the last one), from the scripted device."""
    lines = ["start %d" % start, "reading %s" % reading]
    for key in road:
        if isinstance(key, Pad):
            lines.append("pad %s" % key)
        else:
            lines.append("key " + "".join("%02x" % ord(c) for c in key))
    out = subprocess.run([helper], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True).stdout
    screens, ending = [], None
    it = iter(out.split("\n"))
    for line in it:
        if not line.startswith("@@ "):
            continue
        parts = line.split()
        if parts[1] == "end":
            ending = (parts[2] == "1", int(parts[3]))
            break
        mode = int(parts[2])
        pointer = (int(parts[5]) // 8, int(parts[4]) // 8) if parts[3] == "1" else None
        palette = [int(p) for p in next(it).split()]
        rows = [next(it) for _ in range(25)]
        cells = [next(it) for _ in range(25)]
        screens.append(Screen(mode, pointer, palette, rows, cells))
    return screens, ending


def stable_rows(runs):
    """For each screen, the rows (0-based) that agree in every run: text and colours."""
    out = []
    for versions in zip(*runs):
        first = versions[0]
        out.append([r for r in range(25)
                    if all(v.rows[r] == first.rows[r] and v.cells[r] == first.cells[r] and v.mode == first.mode
                           and v.palette == first.palette and v.pointer == first.pointer for v in versions[1:])])
    return out


# ---------------------------------------------------------------- the pane

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_capture(text):
    """capture-pane -e output as 25 rows of 80 (character, fg, bg); colours as RGB tuples or None (default)."""
    rows = []
    fg = bg = None
    for line in text.split("\n")[:25]:
        row = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] if m.group(1) else [0]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg = bg = None
                    elif p in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                        value = tuple(params[i + 2:i + 5])
                        if p == 38:
                            fg = value
                        else:
                            bg = value
                        i += 4
                    elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                        i += 2  # indexed colours are not expected with truecolor
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    i += 1
                pos = m.end()
                continue
            if line[pos] == "\x1b":  # another escape: skip to its final byte
                end = pos + 1
                while end < len(line) and not line[end].isalpha():
                    end += 1
                pos = end + 1
                continue
            row.append((line[pos], fg, bg))
            pos += 1
        row += [(" ", fg, bg)] * (80 - len(row))
        rows.append(row[:80])
    while len(rows) < 25:
        rows.append([(" ", None, None)] * 80)
    return rows


class Terminal(Pane):
    """vesktut (or `command`) in tmux with the terminal host."""

    def __init__(self, command, env=None, report=True):
        environment = dict(TERMINAL_ENV)
        environment.update(env or {})
        super().__init__(command, environment, report)

    def capture(self):
        return parse_capture(self.tmux("capture-pane", "-t", self.name, "-p", "-e", "-N"))

    def press(self, key):
        self.tmux("send-keys", "-t", self.name, *tmux_key(key))


def differences(expected, rows, pane):
    """Where the pane differs from the expected screen in `rows`: a list of (row, what)."""
    found = []
    graphics = expected.mode == 9
    for r in rows:
        want, got = expected.rows[r], pane[r]
        for c in range(80):
            ch, fg, bg = got[c]
            e = want[c] if c < len(want) else " "
            efg, ebg = expected.attributes(r, c)
            if expected.pointer == (r, c):
                continue  # the host shows the mouse pointer here
            if graphics:
                # Pictures are drawn with blocks: compare the printed text only.
                if "!" <= e <= "~" and ch != e:
                    found.append((r, "col %d: %r expected, %r shown" % (c + 1, e, ch)))
                    break
                continue
            if ch != e:
                found.append((r, "col %d: %r expected, %r shown" % (c + 1, e, ch)))
                break
            if bg != expected.rgb(ebg) or (e != " " and fg != expected.rgb(efg)):
                found.append((r, "col %d %r: colours %s on %s expected, %s on %s shown"
                              % (c + 1, e, expected.rgb(efg), expected.rgb(ebg), fg, bg)))
                break
    return found


def wait_screen(pane, expected, rows, timeout, what):
    end = time.monotonic() + timeout
    while True:
        shown = pane.capture()
        diff = differences(expected, rows, shown)
        if not diff:
            return
        if time.monotonic() > end:
            lines = ["%s: the screen did not come (rows compared: %d)" % (what, len(rows))]
            for r, text in diff[:6]:
                lines.append("row %2d: %s" % (r + 1, text))
                lines.append("  expected |%s|" % expected.rows[r].rstrip())
                lines.append("  shown    |%s|" % "".join(c[0] for c in shown[r]).rstrip())
            raise AssertionError("\n".join(lines))
        time.sleep(0.1)


def walk_road(program, helper, road, name, env=None, timeout=90):
    """Types `road` into vesktut, checking every screen; returns (pane, seconds taken). The caller closes the pane."""
    now = int(time.time())
    # (start offset in seconds, reading time): all within a few hours, so an archive
    # time two hours back stays inside the last 12 hours in every run.
    # The same reading time keeps the twelve slots apart at every key; two more reading
    # times bring out what moves while the trainee reads.
    variants = [(k * (5 * 60 + 7) + (k % 4) * 3600 + (k % 2) * 86400, 60) for k in range(12)] + [(0, 63.7), (0, 67.3)]
    runs = [road_screens(helper, road, now + offset, reading)[0] for offset, reading in variants]
    for run in runs:
        check(len(run) == len(road) + 1, "%s: the scripted walk took %d of the %d keys" % (name, len(run) - 1, len(road)))
    rows = stable_rows(runs)
    fewest = min(range(len(rows)), key=lambda i: len(rows[i]))
    check(len(rows[fewest]) >= 8, "%s: before key %d only %d rows stay the same from run to run"
          % (name, fewest + 1, len(rows[fewest])))
    pane = Terminal([program], env)
    began = time.monotonic()
    slow = []
    try:
        for i, key in enumerate(road):
            step = time.monotonic()
            wait_screen(pane, runs[0][i], rows[i], timeout, "%s, before key %d (%r)" % (name, i + 1, key))
            if time.monotonic() - step > 8:
                slow.append("key %d %r after %.0f s" % (i + 1, key, time.monotonic() - step))
            time.sleep(0.15)
            pane.press(key)
    except BaseException:
        pane.close()
        raise
    if slow:
        print("%s: slow screens: %s" % (name, "; ".join(slow)))
    return pane, time.monotonic() - began

"""Roads through the tutorial in a real terminal: the keys a trainee types, and the
screens the programs must show before each of them.

A road is a list of keys and `Ahead` stretches. The expected screen before each key comes from
road_screens (the same programs on the scripted device, same keys); the real
programs run in tmux with a 24-bit-colour terminal type, and before each key the
driver waits until the pane shows that screen, text and colours. A pane of fewer
than 25 rows must show every row of the 25-row screen that holds something.
Rows that depend on the clock or on how long the trainee waited are left out:
road_screens runs fourteen times: its clock started in each of the hour's twelve
five-minute slots, on two dates and at four hours, and with two other reading
times; only rows that agree in all runs are compared.

A stretch of keys in `Ahead` is typed in one go once the screen before its first
key has come, without waiting for the screens in between: a stretch that another
road compares, which this road gets through sooner, since a key ends the pause a
lesson makes before its prompt.
"""
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e_support import Pane, check, need, patient, restored, wait_for  # noqa: E402,F401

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


class Ahead:
    """Keys typed in one go (see the top of this file): one item of a road."""

    def __init__(self, keys):
        self.keys = list(keys)


def ahead(keys, most=32):
    """Road items that type `keys` ahead, in stretches of at most `most` keys, since the program's key buffer
    holds 64: the driver waits for the screen before each stretch's first key."""
    return [Ahead(keys[i:i + most]) for i in range(0, len(keys), most)]


def road_keys(road):
    """The keys of a road in order, each with whether the driver waits for its screen first: every key but those
    of an `Ahead` stretch after its first."""
    keys = []
    for item in road:
        if isinstance(item, Ahead):
            keys += [(key, i == 0) for i, key in enumerate(item.keys)]
        else:
            keys.append((item, True))
    return keys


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

ROWS, COLS = 25, 80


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

    def holds_something(self, row):
        """Row `row` (0-based) shows anything unlike an empty cell on attribute 0: a background of another colour or
        a character in a colour of its own (in graphics mode, printed text; the pictures are not known here)."""
        for col in range(COLS):
            ch = self.rows[row][col] if col < len(self.rows[row]) else " "
            fg, bg = (self.rgb(a) for a in self.attributes(row, col))
            if self.mode == 9 and "!" <= ch <= "~":
                return True
            if self.mode != 9 and (bg != self.rgb(0) or (ch != " " and fg != bg)):
                return True
        return False

    def looks(self, row):
        """What the driver compares in a row (0-based), cell by cell: in text mode the character, its background
        and the foreground of a character that is not blank, as colours; in graphics mode the printed text. The
        cell under the mouse pointer is left out."""
        out = []
        for col in range(COLS):
            ch = self.rows[row][col] if col < len(self.rows[row]) else " "
            if self.pointer == (row, col) or (self.mode == 9 and not "!" <= ch <= "~"):
                out.append(None)
            elif self.mode == 9:
                out.append(ch)
            else:
                fg, bg = self.attributes(row, col)
                out.append((ch, self.rgb(bg), self.rgb(fg) if ch != " " else None))
        return out


def readings(keys, reading):
    """How long the trainee waits before each key: `reading`, none before a key typed ahead, and ten times as
    long after a stretch typed ahead, which the programs take their time to get through."""
    out = []
    for i, (_, looked) in enumerate(keys):
        after_stretch = looked and i > 0 and not keys[i - 1][1]
        out.append(0 if not looked else reading * 10 if after_stretch else reading)
    return out


def road_screens(helper, keys, start, reading=60):
    """The screen before each of `keys` (and the last one), from the scripted device, and how the road ended."""
    lines = ["start %d" % start]
    for (key, _), wait in zip(keys, readings(keys, reading)):
        lines.append("reading %s" % wait)
        if isinstance(key, Pad):
            lines.append("pad %s" % key)
        else:
            lines.append("key " + "".join("%02x" % ord(c) for c in key))
    lines.append("reading %s" % reading)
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
        rows = [next(it) for _ in range(ROWS)]
        cells = [next(it) for _ in range(ROWS)]
        screens.append(Screen(mode, pointer, palette, rows, cells))
    return screens, ending


def stable_rows(runs):
    """For each screen, the rows (0-based) that agree in every run: text and colours."""
    out = []
    for versions in zip(*runs):
        first = versions[0]
        out.append([r for r in range(ROWS)
                    if all(v.rows[r] == first.rows[r] and v.cells[r] == first.cells[r] and v.mode == first.mode
                           and v.palette == first.palette and v.pointer == first.pointer for v in versions[1:])])
    return out


def variants(now):
    """(start, reading time) of the scripted runs of a road begun at `now`: all within a few hours, so an archive
    time two hours back stays inside the last 12 hours in every run. The same reading time keeps the twelve slots
    apart at every key; two more reading times bring out what moves while the trainee reads."""
    return ([(now + k * (5 * 60 + 7) + (k % 4) * 3600 + (k % 2) * 86400, 60) for k in range(12)]
            + [(now, 63.7), (now, 67.3)])


def expected_screens(helper, keys, name, now):
    """The screens of the first variant, the rows to compare before each key (none where the driver does not
    look), and how the road ends."""
    with ThreadPoolExecutor() as pool:  # each run is a process of its own
        runs = list(pool.map(lambda v: road_screens(helper, keys, *v), variants(now)))
    for screens, _ in runs:
        check(len(screens) == len(keys) + 1,
              "%s: the scripted walk took %d of the %d keys" % (name, len(screens) - 1, len(keys)))
    rows = [r if looked else [] for r, (_, looked) in zip(stable_rows([s for s, _ in runs]), keys + [(None, True)])]
    looked = [i for i, (_, seen) in enumerate(keys) if seen]
    fewest = min(looked, key=lambda i: len(rows[i]))
    check(len(rows[fewest]) >= 8, "%s: before key %d only %d rows stay the same from run to run"
          % (name, fewest + 1, len(rows[fewest])))
    return runs[0][0], rows, runs[0][1]


# ---------------------------------------------------------------- the pane

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_capture(text, rows=ROWS):
    """capture-pane -e output as `rows` rows of 80 (character, fg, bg); colours as RGB tuples or None (default)."""
    out = []
    fg = bg = None
    for line in text.split("\n")[:rows]:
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
        row += [(" ", fg, bg)] * (COLS - len(row))
        out.append(row[:COLS])
    while len(out) < rows:
        out.append([(" ", None, None)] * COLS)
    return out


class Terminal(Pane):
    """vesktut (or `command`) in tmux with the terminal host."""

    def __init__(self, command, env=None, report=True, size=(COLS, ROWS)):
        environment = dict(TERMINAL_ENV)
        environment.update(env or {})
        super().__init__(command, environment, report, size)

    def capture(self):
        return parse_capture(self.tmux("capture-pane", "-t", self.name, "-p", "-e", "-N"), self.size[1])

    def press(self, key):
        self.tmux("send-keys", "-t", self.name, *tmux_key(key))


def differences(expected, rows, pane, top=0):
    """Where the pane differs from the expected screen in `rows`, the pane's first row showing row `top` of the
    screen: a list of (row, what). Rows outside the pane are not compared."""
    found = []
    graphics = expected.mode == 9
    for r in rows:
        if not 0 <= r - top < len(pane):
            continue
        want, got = expected.rows[r], pane[r - top]
        for c in range(COLS):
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


def views(expected, pane_rows):
    """The first screen rows (0-based) a pane of `pane_rows` rows may show from: those whose view shows every row
    that holds something (in 24 rows, rows 1-24 while row 25 is empty, 2-25 while row 1 is)."""
    used = [r for r in range(ROWS) if expected.holds_something(r)]
    return [top for top in range(ROWS - min(pane_rows, ROWS) + 1) if all(top <= r < top + pane_rows for r in used)]


def wait_screen(pane, expected, rows, timeout, what):
    """Waits until the pane shows `expected` in `rows`, in a view that shows every row that holds something."""
    windows = views(expected, pane.size[1])
    check(windows, "%s: rows 1 and 25 both hold something; no view of %d rows shows them" % (what, pane.size[1]))
    end = time.monotonic() + patient(timeout)
    while True:
        shown = pane.capture()
        diffs = [(top, differences(expected, rows, shown, top)) for top in windows]
        if any(not diff for _, diff in diffs):
            return
        if time.monotonic() > end:
            top, diff = min(diffs, key=lambda d: len(d[1]))
            lines = ["%s: the screen did not come (rows compared: %d)" % (what, len(rows))]
            for r, text in diff[:6]:
                lines.append("row %2d: %s" % (r + 1, text))
                lines.append("  expected |%s|" % expected.rows[r].rstrip())
                lines.append("  shown    |%s|" % "".join(c[0] for c in shown[r - top]).rstrip())
            raise AssertionError("\n".join(lines))
        time.sleep(0.1)


def walk_road(program, helper, road, name, size=(COLS, ROWS), env=None, timeout=90):
    """Types `road` into vesktut, checking every screen the driver waits for; returns (pane, seconds taken,
    how the scripted road ended). The caller closes the pane."""
    keys = road_keys(road)
    screens, rows, ending = expected_screens(helper, keys, name, int(time.time()))
    pane = Terminal([program], env, size=size)
    began = time.monotonic()
    slow = []
    try:
        for i, (key, looked) in enumerate(keys):
            if looked:
                step = time.monotonic()
                after_stretch = i > 0 and not keys[i - 1][1]
                wait_screen(pane, screens[i], rows[i], 2 * timeout if after_stretch else timeout,
                            "%s, before key %d (%r)" % (name, i + 1, key))
                if time.monotonic() - step > patient(8):
                    slow.append("key %d %r after %.0f s" % (i + 1, key, time.monotonic() - step))
                time.sleep(0.15)
            pane.press(key)
    except BaseException:
        pane.close()
        raise
    if slow:
        print("%s: slow screens: %s" % (name, "; ".join(slow)))
    return pane, time.monotonic() - began, ending

"""vesktut in xterm running in ISO-8859-1 (an 8-bit xterm, and a locale of that character set built for the test
with localedef): every character of the title screen is ASCII or drawn with the terminal's line drawing set, so
no UTF-8 byte reaches it (whose lead byte 0xE2 shows as "â"), and the screen keeps its shape. Read from xterm's
log of what it was sent; a screenshot of the title screen is left where VESK_TEST_SHOTS names a folder."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from e2e_support import check, guarded, need, wait_for
from window_support import XServer

need("xterm", "Xvfb", "xdotool", "localedef")
PROGRAM = sys.argv[1]



def title_shown(log):
    """What xterm was sent, once it holds the title screen."""
    if not os.path.exists(log):
        return None
    with open(log, "rb") as f:
        data = f.read()
    return data if b"VESK Training Unit" in data and b"HALDRIM" in data else None


folder = tempfile.mkdtemp(prefix="vesk-charset-")
try:
    locales = os.path.join(folder, "locales")
    os.mkdir(locales)
    built = subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1", os.path.join(locales, "en_US.ISO-8859-1")],
                           capture_output=True, text=True)
    if not os.path.isdir(os.path.join(locales, "en_US.ISO-8859-1")):
        print("skipped: localedef could not build en_US.ISO-8859-1: " + built.stderr.strip())
        sys.exit(77)
    log = os.path.join(folder, "xterm.log")
    with XServer() as x:
        env = dict(x.env, LOCPATH=locales, LANG="en_US.ISO-8859-1", VESK_DISPLAY="terminal")
        env.pop("LC_ALL", None)
        env.pop("LC_CTYPE", None)
        shell = "'%s'; sleep 60" % PROGRAM
        terminal = guarded(subprocess.Popen(
            ["xterm", "+u8", "-xrm", "XTerm*locale: false", "-tn", "xterm-256color", "-geometry", "80x25", "-l",
             "-lf", log, "-e", "sh", "-c", "env -u DISPLAY sh -c \"$0\"", shell], env=env, stderr=subprocess.DEVNULL))
        try:
            data = wait_for("the title screen", lambda: title_shown(log), timeout=15)
            if os.environ.get("VESK_TEST_SHOTS"):
                subprocess.run(["xwd", "-root", "-silent", "-out", os.path.join(os.environ["VESK_TEST_SHOTS"],
                                                                              "xterm-latin1.xwd")], env=x.env)
        finally:
            terminal.kill()
            terminal.wait()
    check(b"\xe2" not in data, "UTF-8 reached the ISO-8859-1 terminal: %r" % data[:300])
    check(all(b < 0x80 for b in data), "bytes beyond ASCII: %r" % sorted(set(b for b in data if b >= 0x80)))
    # The frame's lines drawn in the line drawing set: xterm-256color's smacs and rmacs around its letters.
    check(re.search(rb"\x1b\(0[lqwkx]+", data), "no line drawing in %r" % data[:300])
finally:
    shutil.rmtree(folder, ignore_errors=True)
print("xterm in ISO-8859-1: all passed")

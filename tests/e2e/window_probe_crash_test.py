"""The window's probe when the display library crashes while opening the display (SDL_Init, preloaded from a
library that crashes there): one line says it crashed, none says the display did not answer, and the window
asked for by name then gives the tutorial's message that there is no display, with status 1."""
import subprocess
import sys

from e2e_support import check, need, patient
from window_support import XServer

need("Xvfb", "nm")
PROGRAM, CRASHING = sys.argv[1], sys.argv[2]


def main():
    symbols = subprocess.run(["nm", "-D", PROGRAM], capture_output=True, text=True).stdout
    if "__asan_init" in symbols:
        print("skipped: the sanitizer takes the crash as its own and ends the probe by itself")
        sys.exit(77)
    with XServer() as x:
        run = subprocess.run([PROGRAM, "--window"], env=dict(x.env, LD_PRELOAD=CRASHING), capture_output=True,
                             text=True, timeout=patient(30))
    lines = run.stderr.splitlines()
    check("vesk: opening the display crashed (Segmentation fault); no window" in lines, "stderr: %r" % run.stderr)
    check(not any("did not answer" in line for line in lines), "stderr: %r" % run.stderr)
    check(run.returncode == 1, "status %d" % run.returncode)
    print("window probe crash end-to-end: all passed")


main()

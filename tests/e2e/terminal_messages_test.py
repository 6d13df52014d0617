"""The host's own messages in a terminal (tmux panes): a TERM with escape sequences is shown printable, never sent;
an empty TERM is said to be empty; under setsid (no controlling terminal, standard input and output a terminal)
the reason is told, not the EGA message; at 40 columns the usage of an unknown option breaks between words."""
import concurrent.futures
import sys

from e2e_support import Pane, check, need

need("tmux", "setsid")
PROGRAM = sys.argv[1]


def shown(command, env=None, size=(80, 25)):
    """The pane's screen once `command` has ended, and what the pane was sent."""
    pane = Pane(command, env, size=size)
    try:
        return pane.exit_line(10), pane.raw_output(), pane.title()
    finally:
        pane.close()


# Side by side: each in a pane of its own.
with concurrent.futures.ThreadPoolExecutor() as pool:
    bad_term = pool.submit(shown, [PROGRAM, "--terminal"], {"TERM": "x\x1b]2;PWNED\x07\x1b[31m"})
    empty_term = pool.submit(shown, ["env", "TERM=", PROGRAM, "--terminal"])
    detached = pool.submit(shown, ["setsid", "-w", PROGRAM, "--terminal"])
    narrow = pool.submit(shown, [PROGRAM, "--bogus"], None, (40, 25))

screen, raw, title = bad_term.result()
check("(TERM=x\\x1B]2;PWNED\\x07\\x1B[31m)" in screen.replace("\n", ""), screen)
check(b"\x1b]2;PWNED" not in raw and "PWNED" not in title, "TERM's escape sequences reached the terminal")

screen = empty_term.result()[0]
check("(TERM is empty)" in screen, screen)

screen = detached.result()[0]
check("not this program's controlling" in screen.replace("\n", " ") and "EGA" not in screen, screen)

lines = narrow.result()[0].splitlines()
usage = lines[lines.index("vesktut: unknown option '--bogus'") + 1:lines.index("EXIT=2")]
check(usage[:2] == ["Usage: vesktut [--window | --terminal]", "[/?]"], "usage broken mid-word: %r" % usage)
print("terminal messages end-to-end: all passed")

"""The host or the program killed, and the signals that stop the host."""
import os
import re
import signal
import subprocess
import sys
import time

from faults_support import (Terminal, alive, check, host_and_program, need, only_shell_lines, restored, run_tests,
                            patient, to_main_menu, wait_for, TITLE)

need("tmux")
PROGRAM = sys.argv[1]


def pane_modes(pane):
    """The pane's terminal: its line discipline and what the terminal has switched on."""
    tty = pane.tmux("display-message", "-t", pane.name, "-p", "#{pane_tty}").strip()
    modes = subprocess.run(["stty", "-F", tty, "-a"], capture_output=True, text=True, check=True).stdout
    flags = pane.tmux("display-message", "-t", pane.name, "-p",
                      "alternate=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_sgr_flag} cursor=#{cursor_flag}")
    return modes.replace(";", " ").split(), flags.strip()


def host_killed():
    """SIGKILL to the host in the main menu (mouse reports on): the program does not outlive it, and puts the
    terminal back as it was before it ends: cooked and echoing, main screen, no mouse reports, cursor shown."""
    pane = Terminal([PROGRAM], report=False)
    try:
        to_main_menu(pane)
        modes, flags = pane_modes(pane)
        check("-icanon" in modes and flags == "alternate=1 mouse=11 cursor=0", "not set up: %s %s" % (flags, modes))
        host, program = host_and_program(pane)
        os.kill(host, signal.SIGKILL)
        killed = time.monotonic()
        while alive(program) and time.monotonic() - killed < patient(5):
            time.sleep(0.02)
        took = time.monotonic() - killed
        check(not alive(program), "the program still runs 5 s after its host was killed")
        check(took <= patient(1.0), "the program ended %.2f s after its host was killed (more than a second)" % took)
        print("  the program ended %.2f s after the host" % took)
        modes, flags = pane_modes(pane)
        check("icanon" in modes and "echo" in modes, "terminal modes not restored: " + " ".join(modes))
        check(flags == "alternate=0 mouse=00 cursor=1", "the terminal still set up: " + flags)
        # The shell that started the host says "Killed"; the program says one line, and nothing else is left.
        message = wait_for("the message", lambda: [line for line in pane.screen().splitlines()
                                                   if line.strip() and line.strip() != "Killed"])
        check(message == ["vesk: the display ended unexpectedly; the terminal has been restored."],
              "not the one-line message:\n" + "\n".join(message))
    finally:
        pane.close()


def program_killed():
    """SIGKILL to the program: the host restores the terminal and exits non-zero (the program's
    last screen may stay behind as text, as a DOS program's did)."""
    pane = Terminal([PROGRAM])
    try:
        pane.wait_text(TITLE)
        host, program = host_and_program(pane)
        os.kill(program, signal.SIGKILL)
        screen = pane.exit_line()
        restored(screen, 128 + signal.SIGKILL)
        check(not pane.alternate_screen_on(), "still on the alternate screen")
        check(not alive(host), "the host outlived its program")
    finally:
        pane.close()


def stopped_by(signo):
    def test():
        pane = Terminal([PROGRAM])
        try:
            pane.wait_text(TITLE)
            host, program = host_and_program(pane)
            os.kill(host, signo)
            screen = pane.exit_line()
            restored(screen, 128 + signo)
            check(not pane.alternate_screen_on(), "still on the alternate screen")
            only_shell_lines(screen)
            raw = pane.raw_output()
            after = raw[raw.rfind(b"\x1b[?1049l") + len(b"\x1b[?1049l"):]
            text = re.sub(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b[@-_]", b"", after.split(b"EXIT=")[0])
            check(not text.strip(), "output after the terminal was restored: %r" % text)
            check(not alive(program), "the program outlived its host")
        finally:
            pane.close()
    test.__name__ = "host_stopped_by_" + signal.Signals(signo).name
    return test


run_tests(host_killed, program_killed, stopped_by(signal.SIGINT), stopped_by(signal.SIGTERM),
          stopped_by(signal.SIGHUP))

"""The sibling program missing or not executable: the error screen, exit status non-zero."""
import os
import shutil
import stat
import sys
import tempfile

from faults_support import Terminal, check, need, restored, run_tests, to_main_menu

need("tmux")
BIN = os.path.dirname(os.path.abspath(sys.argv[1]))
ERROR_53 = "Unexpected Error.  Error Number:  53"


def folder_with(*names):
    folder = tempfile.mkdtemp(prefix="vesk-fault-")
    for name in names:
        shutil.copy2(os.path.join(BIN, name), folder)
    return folder


def error_screen_then_end(pane, name):
    screen = pane.wait_text(ERROR_53).splitlines()
    check(screen[1].rstrip() == " " + ERROR_53, name + ": error line not at row 2, column 2:\n" + "\n".join(screen))
    check(screen[2].rstrip() == " Returning to System", name + ": no 'Returning to System' at row 3:\n" + "\n".join(screen))
    end = pane.exit_line()
    check(any(line.startswith("EXIT=") and line.strip() != "EXIT=0" for line in end.splitlines()),
          name + ": the exit status is 0:\n" + end)
    status = int([line for line in end.splitlines() if line.startswith("EXIT=")][0][5:])
    restored(end, status)


def vesksup_missing():
    folder = folder_with("vesktut")
    pane = Terminal([os.path.join(folder, "vesktut")])
    try:
        to_main_menu(pane)
        pane.press("2")
        error_screen_then_end(pane, "vesksup missing")
    finally:
        pane.close()
        shutil.rmtree(folder)


def vesksup_not_executable():
    folder = folder_with("vesktut", "vesksup")
    os.chmod(os.path.join(folder, "vesksup"), stat.S_IRUSR | stat.S_IWUSR)
    pane = Terminal([os.path.join(folder, "vesktut")])
    try:
        to_main_menu(pane)
        pane.press("4")
        error_screen_then_end(pane, "vesksup not executable")
    finally:
        pane.close()
        shutil.rmtree(folder)


def vesktut_missing():
    # VESKSUP started by hand hands over to VESKTUT at once, which is not there.
    folder = folder_with("vesksup")
    pane = Terminal([os.path.join(folder, "vesksup")])
    try:
        error_screen_then_end(pane, "vesktut missing")
    finally:
        pane.close()
        shutil.rmtree(folder)


run_tests(vesksup_missing, vesksup_not_executable, vesktut_missing)

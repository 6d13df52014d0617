"""Window managers for the window's end-to-end tests beyond openbox, each on an X server of its own: twm (no EWMH),
icewm (EWMH, keeps no size hints), openbox."""
import os
import shutil
import signal
import subprocess
import tempfile

from e2e_support import guarded, wait_for

MANAGERS = {"openbox": ["openbox", "--sm-disable"], "twm": ["twm"], "icewm": ["icewm"]}


def parent(x, window):
    """The window that holds `window` (a manager's frame), as xwininfo names it; 0 for the root."""
    for line in x.run("xwininfo", "-children", "-id", window, check_output=False).splitlines():
        if line.strip().startswith("Parent window id:"):
            return 0 if "(the root window)" in line else int(line.split()[3], 16)
    return 0


class Manager:
    """The window manager `name` on the X server `x` while the `with` block runs; `framing` names a window that is
    open already and that the manager has to frame before it counts as running."""

    def __init__(self, x, name, framing=None):
        self.x, self.name = x, name
        env = dict(x.env)
        # icewm's task bar comes some time after its frames and changes the work area under a maximised window:
        # a configuration of its own leaves it out.
        self.config = tempfile.TemporaryDirectory() if name == "icewm" else None
        if self.config is not None:
            with open(os.path.join(self.config.name, "preferences"), "w") as f:
                f.write("ShowTaskBar=0\n")
            env["ICEWM_PRIVCFG"] = self.config.name
        self.process = guarded(subprocess.Popen(MANAGERS[name], env=env, stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL))
        if framing is not None:
            wait_for(name + " to frame the window", lambda: parent(x, framing) != 0, timeout=10)
        elif name != "twm":  # the EWMH way: the root names the manager
            wait_for(name + " to manage the screen", lambda: "window id" in x.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_output=False), timeout=10)

    def end(self, signo=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(signo)
        self.process.wait()
        if self.config is not None:
            self.config.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.end()


def missing_managers(*names):
    return [name for name in names if shutil.which(MANAGERS[name][0]) is None]

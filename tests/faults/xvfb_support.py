"""An X server of the test's own: Xvfb on a display number it picks itself, live or frozen."""
import contextlib
import os
import select
import signal
import subprocess

from faults_support import check


@contextlib.contextmanager
def xvfb(frozen=False):
    """Yields the display name. A frozen server (stopped with SIGSTOP) still accepts connections,
    since the kernel queues them, but never answers one."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        ready, _, _ = select.select([read_end], [], [], 20)
        number = os.read(read_end, 64).decode().strip() if ready else ""
        check(number, "Xvfb did not start")
        if frozen:
            server.send_signal(signal.SIGSTOP)
        yield ":" + number
    finally:
        os.close(read_end)
        if frozen:
            server.send_signal(signal.SIGCONT)
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()

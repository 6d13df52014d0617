"""A slow line between a terminal and a shell, for the end-to-end tests: runs COMMAND on a pseudo-terminal of its
own (its controlling terminal, of the size of the terminal this runs in) and carries the bytes both ways, as a
modem or a distant ssh connection would.

    line_relay.py LINE COMMAND [ARGUMENT ...]

LINE is `direct` (at once), `throttle:N` (N bytes a second each way) or `delay:MS` (MS milliseconds each way)."""
import fcntl
import os
import pty
import select
import sys
import termios
import time
import tty


class Direction:
    """Bytes on their way one way along the line."""

    def __init__(self, line):
        kind, _, value = line.partition(":")
        self.rate = float(value) if kind == "throttle" else None
        self.delay = float(value) / 1000 if kind == "delay" else 0.0
        self.queue = []  # (time it may go, bytes)
        self.allowance = 0.0
        self.last = time.monotonic()

    def put(self, data):
        self.queue.append((time.monotonic() + self.delay, data))

    def take(self):
        """The bytes that may go now."""
        now = time.monotonic()
        if self.rate is not None:
            self.allowance = min(self.allowance + (now - self.last) * self.rate, max(self.rate / 50, 1))
        self.last = now
        out = b""
        while self.queue and self.queue[0][0] <= now:
            data = self.queue[0][1]
            if self.rate is not None:
                n = int(self.allowance)
                if n == 0:
                    break
                self.allowance -= min(n, len(data))
                if n < len(data):
                    out += data[:n]
                    self.queue[0] = (self.queue[0][0], data[n:])
                    break
            out += data
            self.queue.pop(0)
        return out

    def next_time(self):
        if not self.queue:
            return None
        if self.rate is not None:
            return max(self.queue[0][0], time.monotonic() + max(0.0, 1 - self.allowance) / self.rate)
        return self.queue[0][0]


def main():
    line, command = sys.argv[1], sys.argv[2:]
    outer = sys.stdin.fileno()
    size = fcntl.ioctl(outer, termios.TIOCGWINSZ, b"\0" * 8)
    pid, inner = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, size)
        os.execvp(command[0], command)
    modes = termios.tcgetattr(outer)
    tty.setraw(outer)
    to_shell, to_terminal = Direction(line), Direction(line)
    open_ = True
    try:
        while open_ or to_terminal.queue:
            times = [t for t in (to_shell.next_time(), to_terminal.next_time()) if t is not None]
            timeout = max(0.0, min(times) - time.monotonic()) if times else None
            ready, _, _ = select.select([outer] + ([inner] if open_ else []), [], [], timeout)
            if outer in ready:
                to_shell.put(os.read(outer, 4096))
            if inner in ready:
                try:
                    data = os.read(inner, 4096)
                except OSError:
                    data = b""
                if data:
                    to_terminal.put(data)
                else:
                    open_ = False
            if open_:
                os.write(inner, to_shell.take())
            os.write(sys.stdout.fileno(), to_terminal.take())
    finally:
        termios.tcsetattr(outer, termios.TCSADRAIN, modes)
        os.waitpid(pid, 0)


main()

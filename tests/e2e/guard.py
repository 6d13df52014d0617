"""Ends what a test started once the test is gone, however it went (a failure, ctest's kill at its timeout).

The test starts this script with a pipe on standard input and writes a line for each thing to end:
  tmux <socket>          a private tmux server: the processes of its panes, then the server
  pid <pid> <start>      a process, if it is still the one that started at <start> (field 22 of its stat)
  folder <path>          a folder of the test's own, removed last
The script leaves its parent's process tree at once (a killed test's tree is killed with it) and waits for
the end of its input: the test closed it, or the test is gone. What is still running then is ended.
"""
import os
import shutil
import signal
import subprocess
import sys
import time


def stat_fields(pid):
    """The fields of /proc/<pid>/stat after the command's name (field 3 first); None when there is no such process."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def start_time(pid):
    fields = stat_fields(pid)
    return fields[19] if fields else None


def in_session(session):
    pids = []
    for entry in os.listdir("/proc"):
        fields = stat_fields(int(entry)) if entry.isdigit() else None
        if fields and int(fields[3]) == session:
            pids.append(int(entry))
    return pids


def kill(pids, signo):
    for pid in pids:
        try:
            os.kill(pid, signo)
        except ProcessLookupError:
            pass


def end_processes(pids):
    """SIGTERM, and SIGKILL for what is still there 2 s later."""
    kill(pids, signal.SIGTERM)
    deadline = time.monotonic() + 2
    while any(stat_fields(p) for p in pids) and time.monotonic() < deadline:
        time.sleep(0.05)
    kill([p for p in pids if stat_fields(p)], signal.SIGKILL)


def end_tmux(socket):
    if not os.path.exists(socket):
        return
    tmux = ["tmux", "-S", socket]
    listed = subprocess.run(tmux + ["list-panes", "-a", "-F", "#{pane_pid}"], capture_output=True, text=True)
    server = subprocess.run(tmux + ["display-message", "-p", "#{pid}"], capture_output=True, text=True)
    # Each pane is a session of its own, led by the pane's first process.
    pids = [p for line in listed.stdout.split() for p in in_session(int(line))]
    pids += [int(server.stdout)] if server.stdout.strip().isdigit() else []
    end_processes(pids)


def main():
    if os.fork() != 0:
        os._exit(0)
    os.setsid()
    watched = []
    for line in sys.stdin:
        watched.append(line.rstrip("\n").split(" ", 1) if line.startswith("folder ") else line.split())
    for item in watched:
        if item[0] == "tmux":
            end_tmux(item[1])
        elif item[0] == "pid" and start_time(int(item[1])) == item[2]:
            end_processes([int(item[1])])
    for item in watched:
        if item[0] == "folder":
            shutil.rmtree(item[1], ignore_errors=True)


main()

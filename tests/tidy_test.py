"""What the tests leave behind. Every test runs with TMPDIR set to a temporary folder of the suite's own.

  tidy_test.py begin <folder> <record> <home>   empties the folder and the tests' home folder, and records
                                                the vesk-* names in /dev/shm
  tidy_test.py end <folder> <record> <home>     after the last test: no process that the tests started is
                                                still running (they carry TMPDIR=<folder>; any found are
                                                ended), the folder is empty, and /dev/shm holds no new
                                                vesk-* names; the home folder is removed
"""
import os
import shutil
import signal
import sys
import time

SHM = "/dev/shm"


def ours_in_shm():
    return sorted(n for n in os.listdir(SHM) if n.startswith("vesk-")) if os.path.isdir(SHM) else []


def ancestors():
    pids, pid = set(), os.getpid()
    while pid > 1:
        pids.add(pid)
        with open("/proc/%d/stat" % pid) as f:
            pid = int(f.read().rsplit(")", 1)[1].split()[1])
    return pids


def processes_of(folder):
    """Processes whose environment carries TMPDIR=<folder>, but this one and its callers: {pid: command}."""
    marker = ("TMPDIR=" + folder).encode()
    mine = ancestors()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in mine:
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if marker not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                found[int(entry)] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue  # gone, or not ours to read
    return found


def begin(folder, record, home):
    for path in (folder, home):
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
    with open(record, "w") as f:
        f.write("\n".join(ours_in_shm()))


def signal_all(pids, signo):
    for pid in pids:
        try:
            os.kill(pid, signo)
        except ProcessLookupError:
            pass


def wait_gone(folder, seconds):
    deadline = time.monotonic() + seconds
    while processes_of(folder) and time.monotonic() < deadline:
        time.sleep(0.1)
    return processes_of(folder)


def end(folder, record, home):
    problems = []
    left = wait_gone(folder, 10)  # what a test ended may take a moment to go
    if left:
        problems += ["still running: %d %s" % kv for kv in sorted(left.items())]
        signal_all(left, signal.SIGTERM)
        signal_all(wait_gone(folder, 3), signal.SIGKILL)
    problems += ["left in %s: %s" % (folder, name) for name in sorted(os.listdir(folder))]
    with open(record) as f:
        before = set(f.read().split())
    problems += ["left in %s: %s" % (SHM, name) for name in ours_in_shm() if name not in before]
    shutil.rmtree(home, ignore_errors=True)  # what the tests' programs kept for themselves
    for line in problems:
        print(line)
    if problems:
        sys.exit(1)
    print("nothing left behind")


{"begin": begin, "end": end}[sys.argv[1]](os.path.abspath(sys.argv[2]), sys.argv[3], os.path.abspath(sys.argv[4]))

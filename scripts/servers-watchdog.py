#!/usr/bin/env python3
"""Stops the throwaway servers of a folder once the process that owns them has ended, whatever
ended it: a test killed by CTest's timeout (CTest kills the test's process and every process
below it, with SIGKILL: no trap of the test runs, and the servers, which outlive the script that
started them, are no longer below it), a test that stopped without cleaning up, a run of CTest
killed while its own server runs.

    servers-watchdog.py DIR OWNER -- COMMAND...

Run by mariadb-server.sh and galera-cluster.sh when DURUZI_SERVERS_OWNER names the owner, before
they start a server in DIR. It writes OWNER into DIR/owner, then leaves behind a process of its
own, outside the owner's processes (its pid in DIR/watchdog), that waits for the owner's end and
then runs COMMAND (the script's "stop", which stops every server of DIR, by its pid, and removes
DIR), unless DIR has another owner by then; and returns. A folder already watched for a process
that still runs is left to its watchdog. A folder whose owner has ended, and whose watchdog is
still stopping its servers, is taken over once that watchdog is done (the CTest run that follows
a killed one, in the same build folder).

The watchdog holds none of the caller's descriptors (the port reservations a server must hold
alone, the output CTest reads until every writer is gone) and waits for the owner's end on the
kernel's word (a descriptor of the process), not by looking again and again.
"""
import os
import select
import signal
import subprocess
import sys
import time


def alive(pid):
    """True while the process runs: one killed stays a zombie until its parent reaps it."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError, ValueError):
        return False
    return state not in ("Z", "X")


def read_pid(path):
    try:
        with open(path) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return 0


def is_watchdog_of(pid, folder):
    """True when the process PID runs and is the watchdog of FOLDER (not a process that was given
    the number of one ended)."""
    if pid <= 0 or not alive(pid):
        return False
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            words = f.read().split(b"\0")
    except OSError:
        return False
    return any(w.endswith(b"servers-watchdog.py") for w in words) and os.fsencode(folder) in words


def wait_for_end(pid):
    """Returns once the process has ended."""
    try:
        fd = os.pidfd_open(pid)
    except ProcessLookupError:
        return
    except OSError:
        fd = None  # a kernel without process descriptors: look once a second
    if fd is not None:
        try:
            if alive(pid):
                select.select([fd], [], [])  # readable once the process has ended
        finally:
            os.close(fd)
        return
    while alive(pid):
        time.sleep(1)


def main():
    args = sys.argv[1:]
    if len(args) < 4 or args[2] != "--":
        print("usage: servers-watchdog.py DIR OWNER -- COMMAND...", file=sys.stderr)
        return 2
    folder, owner, command = os.path.abspath(args[0]), int(args[1]), args[3:]
    os.makedirs(folder, exist_ok=True)
    owner_file = os.path.join(folder, "owner")
    watchdog_file = os.path.join(folder, "watchdog")

    previous = read_pid(owner_file)
    watchdog = read_pid(watchdog_file)
    if is_watchdog_of(watchdog, folder):
        if previous == owner or (previous > 0 and alive(previous)):
            return 0  # watched already, for a process that runs
        # Its owner has ended: the watchdog is stopping the folder's servers.
        wait_for_end(watchdog)
        os.makedirs(folder, exist_ok=True)

    with open(owner_file, "w") as f:
        f.write("%d\n" % owner)

    # A process of its own, in a session of its own, whose parent ends at once: outside the
    # owner's processes, it is no process below the owner. The caller returns once it has
    # written its pid.
    ready_r, ready_w = os.pipe()
    child = os.fork()
    if child > 0:
        os.close(ready_w)
        os.waitpid(child, 0)
        with os.fdopen(ready_r, "rb") as ready:
            ready.read()  # until the watchdog has written its pid
        return 0
    os.close(ready_r)
    os.setsid()
    if os.fork() > 0:
        os._exit(0)
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    os.closerange(3, ready_w)
    os.closerange(ready_w + 1, os.sysconf("SC_OPEN_MAX"))
    with open(watchdog_file + ".new", "w") as f:
        f.write("%d\n" % os.getpid())
    os.replace(watchdog_file + ".new", watchdog_file)
    os.close(ready_w)

    wait_for_end(owner)
    if read_pid(owner_file) == owner:
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())

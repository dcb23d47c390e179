#!/usr/bin/env python3
"""The servers a test starts stop whatever ends the test, CTest's timeout included.

CTest ends a test that outlives its TIMEOUT as kwsys does: it stops the test's process, then
kills with SIGKILL every process below it, then the test's own; no trap of the test's script runs,
and a server that outlived the script which started it is no longer below the test. Each case
below starts a test's script (or the run's own server, through the CTest fixture's script run by
a stand-in of CTest), waits until a server of it runs beyond the reach of such a kill (its parent
no process of the case), kills the case the way CTest does, and then waits, on each process's end
and within minutes, until no process of the case remains (no server, and nothing that would stop
one later) and the servers' folders are gone.

    servers-end-test.py CASE...   (default: every case)
    cases: cluster_tests, cluster_node_restart, server_ports, test_server

CTest runs it; a case whose software is missing (the Galera library, rsync; a network namespace
of its own for server_ports) is skipped; exits 77 when every case was skipped, 1 at the first case
that goes wrong.
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "scripts")
MARK = "DURUZI_SERVERS_END_TEST"
# Far beyond what a busy machine needs: a cluster started (minutes), then stopped (each node a
# minute at most before it is killed).
START_LIMIT = 20 * 60
END_LIMIT = 15 * 60


class Failure(Exception):
    pass


def galera_installed():
    return subprocess.run(["bash", "-c", '. "$1/galera-common.sh" && galera_installed', "-", SCRIPTS]).returncode == 0


def namespace_possible():
    return os.geteuid() == 0 and shutil.which("unshare") and shutil.which("ip") and \
        subprocess.run(["unshare", "-n", "true"], stderr=subprocess.DEVNULL).returncode == 0


def stat_of(pid):
    """(state, parent) of a process, None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return fields[0], int(fields[1])
    except (OSError, IndexError, ValueError):
        return None


def alive(pid):
    s = stat_of(pid)
    return s is not None and s[0] not in ("Z", "X")


def processes():
    return [int(p) for p in os.listdir("/proc") if p.isdigit()]


def marked(mark):
    """The running processes of the case: those that carry its mark in their environment (every
    process the case started, and every one these started in turn)."""
    found = []
    needle = ("%s=%s" % (MARK, mark)).encode()
    for pid in processes():
        try:
            with open("/proc/%d/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if needle in env and alive(pid):
            found.append(pid)
    return found


def command_of(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return [w.decode("utf-8", "replace") for w in f.read().split(b"\0") if w]
    except OSError:
        return []


def servers(pids):
    return [p for p in pids if os.path.basename((command_of(p) or [""])[0]) in ("mariadbd", "mysqld")]


def server_folder(pid):
    """The folder of a server: that of its data folder (DIR/data, DIR/nodeN/data)."""
    for w in command_of(pid):
        if w.startswith("--datadir="):
            data = os.path.dirname(w[len("--datadir="):].rstrip("/"))
            parent = os.path.dirname(data)
            return parent if os.path.basename(data).startswith("node") else data
    return None


def kill_like_ctest(pid):
    """Stops the process, kills every process below it, then kills it (CTest's end of a test that
    outlived its time)."""
    try:
        os.kill(pid, signal.SIGSTOP)
    except ProcessLookupError:
        return
    for child in processes():
        s = stat_of(child)
        if s and s[1] == pid:
            kill_like_ctest(child)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def wait_for(what, condition, process, log, limit):
    """Waits until the condition holds, while the case's process runs."""
    deadline = time.monotonic() + limit
    while not condition():
        if process.poll() is not None:
            raise Failure("%s: the script ended first (status %s):\n%s" % (what, process.returncode, tail(log)))
        if time.monotonic() > deadline:
            raise Failure("%s: not within %d minutes:\n%s" % (what, limit // 60, tail(log)))
        time.sleep(0.1)


def wait_until_gone(mark, limit):
    """Waits, on the end of each, until no process of the case runs; returns those that still run
    after the limit."""
    deadline = time.monotonic() + limit
    while True:
        left = marked(mark)
        if not left or time.monotonic() > deadline:
            return left
        fds = []
        for pid in left:
            try:
                fds.append(os.pidfd_open(pid))
            except ProcessLookupError:
                pass
        try:
            if fds and len(fds) == len(left):
                select.select(fds, [], [], max(0.0, deadline - time.monotonic()))
            else:
                time.sleep(0.1)  # one ended meanwhile: look again
        finally:
            for fd in fds:
                os.close(fd)


def tail(path, lines=40):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


def run_case(name, work):
    mark = uuid.uuid4().hex
    env = {k: v for k, v in os.environ.items() if not k.startswith("DURUZI_")}
    env[MARK] = mark
    env["QT_QPA_PLATFORM"] = "offscreen"
    log = os.path.join(work, name + ".log")
    up = os.path.join(work, name + ".up")
    folders = []

    if name == "cluster_tests":
        # The test programs: stand-ins that say they run and then wait for ever, as a test that
        # outlives its time does.
        standin = os.path.join(work, "standin.sh")
        with open(standin, "w") as f:
            f.write('#!/bin/sh\necho up >"%s"\nexec sleep 1000000\n' % up)
        os.chmod(standin, 0o755)
        command = ["bash", os.path.join(SCRIPTS, "cluster-test.sh"), standin, standin]
    elif name == "cluster_node_restart":
        command = ["bash", os.path.join(SCRIPTS, "galera-restart-test.sh")]
    elif name == "server_ports":
        command = ["bash", os.path.join(SCRIPTS, "server-ports-test.sh")]
    else:
        # The run's own server, started by the CTest fixture's script from a stand-in of CTest
        # that then runs on (a run of CTest killed while its tests run).
        folder = os.path.join(work, "testdb")
        folders.append(folder)
        command = ["bash", "-c", 'bash "$1/test-server.sh" start "$2" && echo up >"$3" && exec sleep 1000000', "-",
                   SCRIPTS, folder, up]

    with open(log, "w") as out:
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                   cwd=work)
    try:
        def beyond_reach():
            # A server whose parent is no process of the case: a kill of the case's processes does
            # not reach it. For the cluster tests, once the stand-in test program runs.
            if name == "cluster_tests" and not os.path.exists(up):
                return False
            if name == "test_server" and not os.path.exists(up):
                return False
            pids = marked(mark)
            return any(stat_of(p) and stat_of(p)[1] not in pids for p in servers(pids))

        wait_for(name + ": a server beyond the reach of a kill of the test", beyond_reach, process, log, START_LIMIT)
        for p in servers(marked(mark)):
            f = server_folder(p)
            if f and f not in folders:
                folders.append(f)
        kill_like_ctest(process.pid)
        process.wait()
        left = wait_until_gone(mark, END_LIMIT)
        if left:
            raise Failure("%s killed: %d process(es) of it still run %d minutes later:\n%s" % (
                name, len(left), END_LIMIT // 60, "\n".join("%d %s" % (p, " ".join(command_of(p))[:200]) for p in left)))
        kept = [f for f in folders if os.path.exists(f)]
        if kept:
            raise Failure("%s killed: its servers' folders are still there: %s" % (name, " ".join(kept)))
        print("%s killed: its servers stopped, their folders removed (%s)" % (name, " ".join(folders)))
    finally:
        if process.poll() is None:
            kill_like_ctest(process.pid)
            process.wait()
        # Whatever a failure left: the case's servers and their folders.
        for p in marked(mark):
            try:
                os.kill(p, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for f in folders:
            shutil.rmtree(f, ignore_errors=True)
        if name == "server_ports":
            # The test's own files beside its servers' folders (its port locks, its logs).
            for f in folders:
                if os.path.basename(os.path.dirname(f)).startswith("duruzi-ports-"):
                    shutil.rmtree(os.path.dirname(f), ignore_errors=True)


def main():
    cases = sys.argv[1:] or ["test_server", "cluster_tests", "cluster_node_restart", "server_ports"]
    galera = galera_installed()
    work = tempfile.mkdtemp(prefix="duruzi-servers-end-", dir="/dev/shm" if os.access("/dev/shm", os.W_OK) else None)
    ran = 0
    try:
        for name in cases:
            if name in ("cluster_tests", "cluster_node_restart") and not galera:
                print("%s: Galera ou rsync absent, cas sauté." % name)
                continue
            if name == "server_ports" and not namespace_possible():
                print("%s: pas d'espace réseau privé possible, cas sauté." % name)
                continue
            run_case(name, work)
            ran += 1
    except Failure as e:
        print("ÉCHEC : %s" % e, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if ran else 77


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Lists the tests that wait for a child process within a fixed time.

A test waits for the programs it runs (pdftotext, python3 with openpyxl, the installer, openssl,
the MariaDB tools) until they end: on a busy machine a program that takes a second alone may take
minutes, and a fixed limit then fails a test that would have passed. What bounds a test is CTest's
own TIMEOUT, which ends it and every process below it.

Usage: child-waits.py [ROOT]   (ROOT: the source tree, by default the parent of scripts/)
       child-waits.py --self-test   (the check, on a tree of samples)

Read: every .h, .cpp and .py under ROOT/tests, and the .py and .sh files of ROOT/scripts. Found:
QProcess's waitForFinished or waitForStarted given any limit but -1 (none given: 30 seconds), a
Python subprocess wait given a timeout, a shell "timeout N" before a command. A line that says
"deliberate limit" (a test of a limit the program itself sets) is left out. Exits 1, listing each
finding, when there is one; 0 otherwise.
"""

import os
import re

import source_checks

QT_WAIT = re.compile(r"\bwaitFor(Finished|Started)\s*\(\s*(?!\s|-1\s*\))[^)]*\)")
PY_WAIT = re.compile(r"\b(run|call|check_call|check_output|communicate|wait|Popen)\s*\(.*\btimeout\s*=")
SH_WAIT = re.compile(r"(^|[;&|(]|\bthen|\bdo)\s*timeout\s+((-[sk]\s+\S+|-\S+)\s+)*[0-9]")
EXCEPTION = "deliberate limit"


def sources(root):
    tests = os.path.join(root, "tests")
    for folder, dirs, files in os.walk(tests):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in files:
            if name.endswith((".h", ".cpp", ".py")):
                yield os.path.join(folder, name)
    scripts = os.path.join(root, "scripts")
    if os.path.isdir(scripts):
        for name in sorted(os.listdir(scripts)):
            if name.endswith((".py", ".sh")) and name != os.path.basename(__file__):
                yield os.path.join(scripts, name)


def findings(root):
    out = []
    for path in sorted(sources(root)):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        if path.endswith((".h", ".cpp")):
            pattern, what = QT_WAIT, "waits for a child process within a fixed time"
        elif path.endswith(".py"):
            pattern, what = PY_WAIT, "waits for a child process within a fixed time"
        else:
            pattern, what = SH_WAIT, "runs a command within a fixed time"
        for number, line in enumerate(lines, 1):
            if EXCEPTION in line:
                continue
            if pattern.search(line):
                out.append(f"{os.path.relpath(path, root)}:{number}: {what}: {line.strip()}")
    return out


def self_test():
    samples = {
        "tests/a/PdfTest.cpp": "void f() {\n    p.waitForFinished(60000);\n    p.waitForFinished(-1);\n"
                               "    q.waitForStarted();\n    q.waitForStarted( -1 );\n"
                               "    r.waitForFinished(5000);  // deliberate limit: the helper's own\n}\n",
        "tests/support/Lecteur.h": "inline void g() { if (!p.waitForFinished(kLimite)) return; }\n",
        "tests/b/dump.py": "subprocess.run(args, check=True)\nsubprocess.run(args, timeout=120)\np.wait()\n",
        "scripts/x-test.sh": "timeout 60 bash run.sh\necho timeout 5\nbash a.sh && timeout -s KILL 9 b\n",
        "scripts/y.py": "out = proc.communicate(timeout=30)\n",
        "bench/lent.cpp": "void h() { p.waitForFinished(600000); }\n",
        "platform/Aide.cpp": "void k() { p.waitForFinished(5000); }\n",
    }
    expected = [
        "tests/a/PdfTest.cpp:2:",
        "tests/a/PdfTest.cpp:4:",
        "tests/support/Lecteur.h:1:",
        "tests/b/dump.py:2:",
        "scripts/x-test.sh:1:",
        "scripts/x-test.sh:3:",
        "scripts/y.py:1:",
    ]
    return source_checks.self_test(findings, samples, expected)


if __name__ == "__main__":
    source_checks.run(findings, self_test)

#!/usr/bin/env python3
"""Lists the windows that run statements and the data units that include a window.

A window (a class on QDialog, QWidget or QMainWindow) shows and asks; what it reads or writes is in
its subsystem's data units, which take and return plain values and never reach back into a window.

Usage: windows-over-data-units.py [ROOT]   (ROOT: the source tree, by default the parent of scripts/)
       windows-over-data-units.py --self-test   (the check, on a tree of samples)

Every .h and .cpp under ROOT is read, build folders, hidden folders, tests/ and bench/ aside. A file
defines a window when it holds "public QDialog", "public QWidget" or "public QMainWindow"; the
window's files are that file and its .h/.cpp pair. A window file may name no TSQLQuery, no ExecSQL
and no statement text ("SELECT ...", "INSERT ...", "UPDATE ...", "DELETE ..."). A data unit is a
file named Donnees* or standing in a data/ folder; it may include no window's header. Exits 1,
listing each finding, when there is one; 0 otherwise.
"""

import os
import re

import source_checks

WINDOW = re.compile(r"public\s+(QDialog|QWidget|QMainWindow)\b")
STATEMENT = re.compile(r'TSQLQuery|ExecSQL|"(SELECT|INSERT|UPDATE|DELETE) ')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SKIPPED = {"tests", "bench"}


def sources(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs
                   if not d.startswith(".") and not d.startswith("build")
                   and not (rel == "." and d in SKIPPED)]
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def findings(root):
    files = sorted(sources(root))
    texts = {p: read(p) for p in files}
    windows = set()
    for p, text in texts.items():
        if WINDOW.search(text):
            stem = os.path.splitext(p)[0]
            windows.update(q for q in (stem + ".h", stem + ".cpp") if q in texts)
    out = []
    for p in sorted(windows):
        for number, line in enumerate(texts[p].splitlines(), 1):
            if STATEMENT.search(line):
                out.append(f"{os.path.relpath(p, root)}:{number}: a window runs a statement: {line.strip()}")
    window_headers = {os.path.basename(p) for p in windows if p.endswith(".h")}
    for p, text in texts.items():
        name = os.path.basename(p)
        if not (name.startswith("Donnees") or os.path.basename(os.path.dirname(p)) == "data"):
            continue
        for included in INCLUDE.findall(text):
            if os.path.basename(included) in window_headers:
                out.append(f"{os.path.relpath(p, root)}: a data unit includes the window header {included}")
    return out


def self_test():
    samples = {
        "a/FenetreU.h": 'class TFenetre : public QDialog {\n    TSQLQuery* SQLQuery1;\n};\n',
        "a/FenetreU.cpp": '#include "FenetreU.h"\nvoid f() { q(QStringLiteral("SELECT nom FROM eleve")); }\n',
        "a/PropreU.h": 'class TPropre : public QWidget {};\n',
        "a/PropreU.cpp": '#include "PropreU.h"\n#include "DonneesPropre.h"\nvoid g() { Lire(QStringLiteral("SELECTION")); }\n',
        "a/DonneesPropre.cpp": '#include "DonneesPropre.h"\n#include "FenetreU.h"\nvoid h() { q("SELECT 1"); }\n',
        "a/data/Lecture.cpp": '#include "PropreU.h"\n',
        "tests/EssaiU.cpp": 'class TEssai : public QDialog {};\nvoid t() { q("DELETE FROM x"); }\n',
    }
    expected = [
        "a/FenetreU.cpp:2: a window runs a statement",
        "a/FenetreU.h:2: a window runs a statement",
        "a/DonneesPropre.cpp: a data unit includes the window header FenetreU.h",
        "a/data/Lecture.cpp: a data unit includes the window header PropreU.h",
    ]
    return source_checks.self_test(findings, samples, expected)


if __name__ == "__main__":
    source_checks.run(findings, self_test)

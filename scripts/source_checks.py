"""What the source checks of scripts/ share (child-waits.py, windows-over-data-units.py): their
command line and their test on a tree of samples.

A check gives findings(root), the list of what it found under root, each line beginning with the
file's path relative to root.
"""

import os
import sys
import tempfile


def self_test(findings, samples, expected):
    """Writes the samples (relative path: text) in a folder of their own, runs the check there and
    says what it missed and what it found wrongly (a finding counts when it begins as one of the
    expected lines). Returns the exit code: 1 when anything differs, 0 otherwise."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in samples.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        found = findings(root)
    missing = [e for e in expected if not any(f.startswith(e) for f in found)]
    extra = [f for f in found if not any(f.startswith(e) for e in expected)]
    for m in missing:
        print("not found:", m)
    for x in extra:
        print("found wrongly:", x)
    return 1 if missing or extra else 0


def main(argv, findings, self_test_of_check):
    """check.py [ROOT] lists the findings under ROOT (by default the parent of scripts/) and exits 1
    when there is one; check.py --self-test runs self_test_of_check()."""
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test_of_check()
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = findings(root)
    for line in found:
        print(line)
    return 1 if found else 0


def run(findings, self_test_of_check):
    sys.exit(main(sys.argv, findings, self_test_of_check))

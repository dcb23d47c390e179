#!/usr/bin/env bash
# install-deps.sh against another installation of packages under way, on stand-ins of apt-get,
# dpkg-query and sudo that hold a lock of their own (the real package manager is never run):
#   - a lock held by another process: install-deps.sh says that it waits, and runs apt-get only once
#     that process has given the lock back;
#   - two runs at once (run.sh and test.sh started together): both succeed;
#   - a failure that is no lock (a package unknown): reported at once, without waiting.
# CTest runs it; exits 1 at the first case that goes wrong.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
t=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$t"' EXIT
mkdir -p "$t/bin"
export FAUX_VERROU=$t/lock FAUX_JOURNAL=$t/journal FAUX_INSTALLES=$t/installed
touch "$FAUX_VERROU"

# apt-get: refuses as apt does while another process holds the lock; otherwise holds it for the
# time of its work, writes what it did in the journal and marks the packages it installs.
cat >"$t/bin/apt-get" <<'PY'
#!/usr/bin/env python3
import fcntl, os, sys, time
args = sys.argv[1:]
words = []
i = 0
while i < len(args):
    if args[i] == "-o":
        i += 2
        continue
    if not args[i].startswith("-"):
        words.append(args[i])
    i += 1
journal = open(os.environ["FAUX_JOURNAL"], "a")
lock = open(os.environ["FAUX_VERROU"], "a")
try:
    fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
except OSError:
    journal.write("refused %s\n" % words[0])
    journal.close()
    print("E: Could not get lock %s. It is held by process 1 (apt-get)" % lock.name, file=sys.stderr)
    sys.exit(100)
time.sleep(0.5)
if words[0] == "install":
    for p in words[1:]:
        if p in os.environ.get("FAUX_INCONNUS", "").split():
            journal.write("unknown %s\n" % p)
            print("E: Unable to locate package %s" % p, file=sys.stderr)
            sys.exit(100)
    os.makedirs(os.environ["FAUX_INSTALLES"], exist_ok=True)
    for p in words[1:]:
        open(os.path.join(os.environ["FAUX_INSTALLES"], p), "w").close()
journal.write(" ".join(words) + "\n")
PY
# dpkg-query: the packages of FAUX_MANQUANTS are missing until the stand-in apt-get installs them.
cat >"$t/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
p=${!#}
for m in ${FAUX_MANQUANTS:-}; do
  if [ "$m" = "$p" ] && [ ! -e "$FAUX_INSTALLES/$p" ]; then echo -n "unknown ok not-installed"; exit 0; fi
done
echo -n "install ok installed"
SH
printf '#!/bin/sh\nexec "$@"\n' >"$t/bin/sudo"
chmod +x "$t/bin/"*
export PATH="$t/bin:$PATH"

fail() { echo "ÉCHEC : $*" >&2; echo "--- journal :" >&2; cat "$FAUX_JOURNAL" >&2 2>/dev/null || true; exit 1; }
reset() { rm -rf "$FAUX_INSTALLES" "$FAUX_JOURNAL" "$t"/out*; }

# 1. Another process holds the lock a while, then gives it back.
reset
python3 - "$FAUX_VERROU" "$t/ready" <<'PY' &
import fcntl, os, sys, time
lock = open(sys.argv[1], "a")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(4)
with open(os.environ["FAUX_JOURNAL"], "a") as j:
    j.write("given back\n")
fcntl.lockf(lock, fcntl.LOCK_UN)
time.sleep(600)
PY
holder=$!
while [ ! -e "$t/ready" ]; do kill -0 "$holder" || fail "the holder did not start"; sleep 0.05; done
FAUX_MANQUANTS="xauth" bash "$root/scripts/install-deps.sh" >"$t/out" 2>&1 || { cat "$t/out" >&2; fail "a held lock: install-deps.sh failed"; }
kill "$holder"; wait "$holder" 2>/dev/null || true; holder=""
grep -q "attente de la fin de son verrou" "$t/out" || { cat "$t/out" >&2; fail "a held lock: no word of the wait"; }
[ -e "$FAUX_INSTALLES/xauth" ] || fail "a held lock: the package was not installed"
# Nothing of apt-get went through before the lock was given back.
awk '/^given back$/ {back = 1} /^(update|install)/ && !back {bad = 1} END {exit bad}' "$FAUX_JOURNAL" \
  || fail "a held lock: apt-get ran while the other process held the lock"
grep -q "^install xauth$" "$FAUX_JOURNAL" || fail "a held lock: no install"

# 2. Two runs at once, each missing the same two packages.
reset
FAUX_MANQUANTS="xvfb xauth" bash "$root/scripts/install-deps.sh" >"$t/out1" 2>&1 & one=$!
FAUX_MANQUANTS="xvfb xauth" bash "$root/scripts/install-deps.sh" >"$t/out2" 2>&1 & two=$!
s1=0; s2=0
wait "$one" || s1=$?
wait "$two" || s2=$?
[ "$s1" -eq 0 ] && [ "$s2" -eq 0 ] || { cat "$t/out1" "$t/out2" >&2; fail "two runs at once: statuses $s1 and $s2"; }
[ -e "$FAUX_INSTALLES/xauth" ] && [ -e "$FAUX_INSTALLES/xvfb" ] || fail "two runs at once: packages missing"

# 3. A package the lists do not know: the failure is apt-get's, at once.
reset
s=0
FAUX_MANQUANTS="xauth" FAUX_INCONNUS="xauth" bash "$root/scripts/install-deps.sh" >"$t/out" 2>&1 || s=$?
[ "$s" -ne 0 ] || fail "an unknown package: install-deps.sh succeeded"
grep -q "attente" "$t/out" && fail "an unknown package: waited"
[ "$(grep -c '^unknown xauth$' "$FAUX_JOURNAL")" -eq 1 ] || fail "an unknown package: apt-get not run once"

echo "install-deps.sh waits for another installation's lock"

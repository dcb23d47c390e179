#!/usr/bin/env bash
# install-deps.sh against another installation of packages under way, on stand-ins of apt-get,
# dpkg-query and sudo that hold a lock of their own (the real package manager is never run):
#   - a lock held by another process: install-deps.sh says that it waits, and runs apt-get only once
#     that process has given the lock back (the other process holds it until install-deps.sh has
#     met it, however long install-deps.sh takes to get there on a busy machine);
#   - two runs at once (run.sh and test.sh started together): both succeed;
#   - a failure that is no lock (a package unknown): reported at once, without waiting.
# Each look for what is missing asks dpkg-query once for all the packages, as the real one answers.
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
# dpkg-query -W -f=FORMAT PACKAGE...: answers as the real one does, one line per package it knows
# (${Package} and ${Status} of FORMAT). The packages of FAUX_MANQUANTS are known but not installed,
# those of FAUX_JAMAIS never known (named on stderr, status 1), until the stand-in apt-get installs
# them; those of FAUX_MULTIARCH have a second line, of another architecture, not installed.
# Writes "query N" in the journal (N: how many packages it was asked about).
cat >"$t/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
format='${Package}\n'
packages=()
for a in "$@"; do
  case $a in
    -W|--show) ;;
    -f=*|--showformat=*) format=${a#*=} ;;
    -*) echo "dpkg-query (stand-in): unexpected option $a" >&2; exit 2 ;;
    *) packages+=("$a") ;;
  esac
done
echo "query ${#packages[@]}" >>"$FAUX_JOURNAL"
line() { local f=${format//'${Package}'/$1}; f=${f//'${Status}'/$2}; printf '%b' "$f"; }
in_list() { local x; for x in $2; do [ "$x" = "$1" ] && return 0; done; return 1; }
status=0
for p in "${packages[@]}"; do
  if [ -e "$FAUX_INSTALLES/$p" ]; then line "$p" "install ok installed"
  elif in_list "$p" "${FAUX_JAMAIS:-}"; then echo "dpkg-query: no packages found matching $p" >&2; status=1
  elif in_list "$p" "${FAUX_MANQUANTS:-}"; then line "$p" "unknown ok not-installed"
  else line "$p" "install ok installed"
  fi
  if in_list "$p" "${FAUX_MULTIARCH:-}"; then line "$p" "deinstall ok config-files"; fi
done
exit $status
SH
printf '#!/bin/sh\nexec "$@"\n' >"$t/bin/sudo"
chmod +x "$t/bin/"*
export PATH="$t/bin:$PATH"

fail() { echo "ÉCHEC : $*" >&2; echo "--- journal :" >&2; cat "$FAUX_JOURNAL" >&2 2>/dev/null || true; exit 1; }
reset() { rm -rf "$FAUX_INSTALLES" "$FAUX_JOURNAL" "$t"/out*; }
# One run of install-deps.sh looks for what is missing once at the start and once before each try
# of "apt-get install" (refused or not), each time with one dpkg-query for all its packages.
one_query_per_look() {
  local looks queries
  looks=$((1 + $(grep -c -e '^install' -e '^refused install' -e '^unknown' "$FAUX_JOURNAL" || true)))
  queries=$(grep -c '^query ' "$FAUX_JOURNAL" || true)
  [ "$queries" -eq "$looks" ] || fail "$1: $queries calls of dpkg-query for $looks looks at the packages"
  ! grep -q '^query [01]$' "$FAUX_JOURNAL" || fail "$1: dpkg-query asked about one package at a time"
}

# 1. Another process holds the lock until install-deps.sh has met it (apt-get refused), then gives
#    it back. Among the packages: one installed, of two architectures; one dpkg has never known.
reset
python3 - "$FAUX_VERROU" "$t/ready" <<'PY' &
import fcntl, os, sys, time
lock = open(sys.argv[1], "a")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
journal = os.environ["FAUX_JOURNAL"]
def met():
    try:
        with open(journal) as j:
            return any(l.startswith("refused ") for l in j)
    except FileNotFoundError:
        return False
while not met():
    time.sleep(0.05)
with open(journal, "a") as j:
    j.write("given back\n")
fcntl.lockf(lock, fcntl.LOCK_UN)
time.sleep(3600)
PY
holder=$!
while [ ! -e "$t/ready" ]; do kill -0 "$holder" || fail "the holder did not start"; sleep 0.05; done
FAUX_MANQUANTS="xauth" FAUX_JAMAIS="xvfb" FAUX_MULTIARCH="libzip-dev" \
  bash "$root/scripts/install-deps.sh" >"$t/out" 2>&1 || { cat "$t/out" >&2; fail "a held lock: install-deps.sh failed"; }
kill "$holder"; wait "$holder" 2>/dev/null || true; holder=""
grep -q "^refused " "$FAUX_JOURNAL" || fail "a held lock: install-deps.sh never met the lock"
grep -q "attente de la fin de son verrou" "$t/out" || { cat "$t/out" >&2; fail "a held lock: no word of the wait"; }
[ -e "$FAUX_INSTALLES/xauth" ] && [ -e "$FAUX_INSTALLES/xvfb" ] || fail "a held lock: the packages were not installed"
# Nothing of apt-get went through before the lock was given back.
awk '/^given back$/ {back = 1} /^(update|install)/ && !back {bad = 1} END {exit bad}' "$FAUX_JOURNAL" \
  || fail "a held lock: apt-get ran while the other process held the lock"
grep -q "^install xvfb xauth$" "$FAUX_JOURNAL" || fail "a held lock: not the missing packages alone installed"
one_query_per_look "a held lock"

# 2. Two runs at once, each missing the same two packages.
reset
FAUX_MANQUANTS="xvfb xauth" bash "$root/scripts/install-deps.sh" >"$t/out1" 2>&1 & one=$!
FAUX_MANQUANTS="xvfb xauth" bash "$root/scripts/install-deps.sh" >"$t/out2" 2>&1 & two=$!
s1=0; s2=0
wait "$one" || s1=$?
wait "$two" || s2=$?
[ "$s1" -eq 0 ] && [ "$s2" -eq 0 ] || { cat "$t/out1" "$t/out2" >&2; fail "two runs at once: statuses $s1 and $s2"; }
[ -e "$FAUX_INSTALLES/xauth" ] && [ -e "$FAUX_INSTALLES/xvfb" ] || fail "two runs at once: packages missing"
! grep -q '^query [01]$' "$FAUX_JOURNAL" || fail "two runs at once: dpkg-query asked about one package at a time"

# 3. A package the lists do not know: the failure is apt-get's, at once.
reset
s=0
FAUX_MANQUANTS="xauth" FAUX_INCONNUS="xauth" bash "$root/scripts/install-deps.sh" >"$t/out" 2>&1 || s=$?
[ "$s" -ne 0 ] || fail "an unknown package: install-deps.sh succeeded"
grep -q "attente" "$t/out" && fail "an unknown package: waited"
[ "$(grep -c '^unknown xauth$' "$FAUX_JOURNAL")" -eq 1 ] || fail "an unknown package: apt-get not run once"
one_query_per_look "an unknown package"

echo "install-deps.sh waits for another installation's lock"

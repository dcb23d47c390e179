#!/usr/bin/env bash
# scripts/test.sh has CTest start no more tests at once than the machine carries: the limit it
# gives CTest (--test-load) for machines of a few sizes and loads, and the command line it runs
# CTest with, on stand-ins of the packages, the build and CTest (a copy of test.sh in a tree of
# its own: the real ones are never run). CTest runs it; exits 1 at the first case that goes wrong.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

# suite_test_load
. "$root/scripts/test-load.sh"

# Processors, load when the run starts, limit. An idle machine: its processors. A machine already
# held beyond them (a build that just ended, sixteen spinning processes, the suite's own load of
# 45-57 on 8 processors): its load rounded up, and half its processors, two at least, so that the
# tests still start beside it.
while read -r processors load want; do
  got=$(suite_test_load "$processors" "$load")
  [ "$got" = "$want" ] || fail "$processors processors at load $load: limit $got, not $want"
done <<'CASES'
8 0.00 8
8 0.50 8
8 4.00 8
8 4.01 9
8 11.37 16
8 16.00 20
8 57.31 62
1 0.00 2
1 3.20 6
2 0.90 3
64 30.00 64
64 40.5 73
CASES

# The load now: the one-minute average, or the processes running at this instant (less the one
# reading) where more of them run, as when sixteen spinning processes started seconds before.
while read -r avg running want; do
  printf '%s 1.00 1.00 2/300 4242\n' "$avg" >"$t/loadavg"
  printf 'cpu  1 2 3 4\nprocs_running %s\nprocs_blocked 0\n' "$running" >"$t/stat"
  got=$(machine_load "$t/loadavg" "$t/stat")
  [ "$got" = "$want" ] || fail "average $avg with $running running: load $got, not $want"
done <<'CASES'
0.00 1 0.00
5.37 17 16
12.50 3 12.50
16.20 16 16.20
CASES
[ -n "$(machine_load)" ] || fail "no load read from this machine"

# The command line: the limit with --parallel, once; a limit the options name is the only one.
mkdir -p "$t/tree/scripts" "$t/build" "$t/bin"
cp "$root/scripts/test.sh" "$root/scripts/test-load.sh" "$t/tree/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$t/tree/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$t/tree/scripts/build.sh"
cat >"$t/bin/ctest" <<'SH'
#!/usr/bin/env bash
printf '%s\n' "$@" >"$FAUX_JOURNAL"
SH
chmod +x "$t/bin/ctest"
export DURUZI_BUILD_DIR=$t/build FAUX_JOURNAL=$t/journal PATH="$t/bin:$PATH"
processors=$(nproc)

run() {
  bash "$t/tree/scripts/test.sh" "$@" >"$t/out" 2>&1 || { cat "$t/out" >&2; fail "test.sh $* failed"; }
}
# The value following the option NAME in the journal, and how many times NAME is there.
value_of() { awk -v o="$1" 'f { print; exit } $0 == o { f = 1 }' "$FAUX_JOURNAL"; }
times_of() { grep -c -x -e "$1" -e "$1=.*" "$FAUX_JOURNAL" || true; }

run -R quelques_tests
[ "$(times_of --test-load)" = 1 ] || fail "test.sh gives CTest no load limit: $(tr '\n' ' ' <"$FAUX_JOURNAL")"
limit=$(value_of --test-load)
[ "$limit" -ge "$processors" ] 2>/dev/null || fail "test.sh gives CTest the load limit '$limit' on $processors processors"
grep -q "charge de la machine reste sous $limit " "$t/out" || fail "test.sh does not say the limit it gives: $(cat "$t/out")"
[ "$(value_of --parallel)" = $((processors * 2)) ] || fail "test.sh runs CTest with --parallel $(value_of --parallel)"
grep -q -x -- "-R" "$FAUX_JOURNAL" && grep -q -x "quelques_tests" "$FAUX_JOURNAL" \
  || fail "test.sh does not pass its options on to CTest: $(tr '\n' ' ' <"$FAUX_JOURNAL")"

run --test-load 3
[ "$(times_of --test-load)" = 1 ] && [ "$(value_of --test-load)" = 3 ] \
  || fail "a limit given to test.sh is not the only one: $(tr '\n' ' ' <"$FAUX_JOURNAL")"
run --test-load=5
[ "$(times_of --test-load)" = 1 ] && grep -q -x -- "--test-load=5" "$FAUX_JOURNAL" \
  || fail "a limit given to test.sh is not the only one: $(tr '\n' ' ' <"$FAUX_JOURNAL")"
echo "test.sh starts no more tests than the machine carries"

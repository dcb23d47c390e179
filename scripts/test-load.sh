# The load under which scripts/test.sh has CTest start tests (its --test-load); sourced, it only
# defines functions.
#
# CTest starts a test only while the machine's load (the one-minute average) stays under the limit
# by at least the processors the test asks for, and otherwise waits, starting none, even when
# none of its own runs. The limit is what the machine's processors carry; on a machine that other
# programs already hold beyond that when the run starts, their load and room for the tests beside
# it (half the processors, two at least: the largest test of an ordinary run asks for two), so
# that the run still goes on, its tests sharing the machine with those programs. A load that other
# programs raise past the limit once the run has started holds the next tests back until it falls.

# suite_test_load PROCESSORS LOAD: prints the limit for a machine of PROCESSORS processors whose
# load (a decimal number, as /proc/loadavg gives it) is LOAD when the run starts.
suite_test_load() {
  local processors=$1 load=${2%%.*} fraction=${2#*.} room
  [ "$fraction" = "$2" ] && fraction=0
  [ -n "$load" ] || load=0
  # Rounded up, as CTest rounds the load it reads.
  [ -z "${fraction//0/}" ] || load=$((load + 1))
  room=$((processors / 2))
  [ "$room" -ge 2 ] || room=2
  if [ $((load + room)) -gt "$processors" ]; then
    echo $((load + room))
  else
    echo "$processors"
  fi
}

# The machine's load now: the one-minute average, as CTest reads it, or the processes running at
# this instant (this one left out) where there are more of them: programs started a few seconds
# before the run (sixteen spinning processes) hold the machine long before the average shows them,
# and CTest would then start one test at a time beside them for the whole run.
#   machine_load [LOADAVG_FILE STAT_FILE]   (/proc/loadavg and /proc/stat)
machine_load() {
  local one rest running
  read -r one rest <"${1:-/proc/loadavg}" 2>/dev/null || one=0
  running=$(awk '$1 == "procs_running" { print $2 - 1; exit }' "${2:-/proc/stat}" 2>/dev/null || true)
  [ -n "$running" ] || running=0
  if [ "$running" -gt "${one%%.*}" ] 2>/dev/null; then
    echo "$running"
  else
    echo "$one"
  fi
}

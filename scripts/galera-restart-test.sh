#!/usr/bin/env bash
# A node of a throwaway cluster (galera-cluster.sh) killed, then started again by
# "galera-cluster.sh start": it joins the cluster again, with what the others wrote while it was
# down. A joining node first, then the one that founded the cluster (which must join the others,
# not found a cluster of its own). CTest runs it; it exits 77 (skipped) when the cluster software
# (the Galera library, rsync) is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# galera_installed, alive, cluster_folder
. "$root/scripts/galera-common.sh"
if ! galera_installed; then
  echo "Galera ou rsync absent : le test de la grappe est sauté."
  exit 77
fi
client=$(command -v mariadb || command -v mysql)

dir=$(cluster_folder restart)
# Every node stopped and the folder removed whatever the end (the script killed included: the
# cluster's watchdog).
trap 'bash "$root/scripts/galera-cluster.sh" stop "$dir"' EXIT
trap 'exit 1' INT TERM
export DURUZI_SERVERS_OWNER=$$
export DURUZI_CLUSTER_SMALL=1
bash "$root/scripts/galera-cluster.sh" start "$dir" 3

sql() {
  local n=$1
  shift
  "$client" --no-defaults --socket="$dir/node$n/mysqld.sock" -uroot -N -e "$*"
}
size() { sql "$1" "SHOW STATUS LIKE 'wsrep_cluster_size'" 2>/dev/null | awk '{print $2}'; }
# Waits for a condition, ten minutes at most (what it waits for comes within seconds).
until_true() {
  local what=$1
  shift
  for _ in $(seq 1 6000); do "$@" && return 0; sleep 0.1; done
  echo "ÉCHEC : $what" >&2
  exit 1
}
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

sql 1 "CREATE DATABASE essai; CREATE TABLE essai.t (n INT PRIMARY KEY, quand VARCHAR(20)) ENGINE=InnoDB;
       INSERT INTO essai.t VALUES (0, 'avant')"

for victim in 3 1; do
  other=1
  [ "$victim" -eq 1 ] && other=2
  pid=$(cat "$dir/node$victim/pid")
  kill -9 "$pid"
  until_true "node $victim (pid $pid) still runs" eval '! alive '"$pid"
  until_true "node $other still counts node $victim" eval '[ "$(size '"$other"')" = 2 ]'
  sql "$other" "INSERT INTO essai.t VALUES ($victim, 'pendant')"

  bash "$root/scripts/galera-cluster.sh" start "$dir" 3

  [ "$(size "$victim")" = 3 ] || fail "node $victim started again in a cluster of $(size "$victim")"
  [ "$(size "$other")" = 3 ] || fail "node $other counts $(size "$other") nodes once node $victim is back"
  got=$(sql "$victim" "SET SESSION wsrep_sync_wait = 1; SELECT GROUP_CONCAT(n ORDER BY n) FROM essai.t")
  want=$([ "$victim" -eq 3 ] && echo "0,3" || echo "0,1,3,103")
  [ "$got" = "$want" ] || fail "node $victim holds the rows $got, not $want"
  # What it writes reaches the others.
  sql "$victim" "INSERT INTO essai.t VALUES ($((100 + victim)), 'après')"
  [ "$(sql "$other" "SET SESSION wsrep_sync_wait = 1; SELECT quand FROM essai.t WHERE n = $((100 + victim))")" = "après" ] \
    || fail "a row written on node $victim did not reach node $other"
done
echo "a killed node joins its cluster again"

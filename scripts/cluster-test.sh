#!/usr/bin/env bash
# The tests that need a replicated cluster, on a throwaway one of three nodes (galera-cluster.sh):
# two workstations on two nodes computing one class at once, a deletion on one node racing a save
# on another (both orders), a whole class's computation racing a student's deletion on another
# node, one competence defined on two nodes at once, the subjects of a class against their first
# marks and against their class's deletion, a subject's make-up set-up, evaluation or competence
# against the subject's removal from the class, a class's sequence marks against the deletion of
# one of its assignments, a transaction a node aborts between two statements
# (the next one stores nothing of its own), the same student's absence, late arrival, referral or
# derogation recorded on two nodes at once (one row, the other told it is there),
# and the tests that a node's own settings touch (its auto-increment step
# and offset, the per-connection term view, a deadlock inside a computation). CTest runs it; it exits 77 (skipped) when the cluster software (the Galera
# library, rsync) is not installed.
#   cluster-test.sh TEST_MARKS TEST_SCHEMA     the two test programs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
marks=$1; schema=$2

. "$root/scripts/galera-common.sh"
if ! galera_installed; then
  echo "Galera ou rsync absent : les tests sur une grappe de serveurs sont sautés."
  exit 77
fi

dir=$(cluster_folder cluster)
# Every node stopped, by its pid, and the folder removed, whatever the end: by this script's own
# trap, and when it cannot run (the script killed by CTest's timeout), by the cluster's watchdog.
trap 'bash "$root/scripts/galera-cluster.sh" stop "$dir"' EXIT
trap 'exit 1' INT TERM
export DURUZI_SERVERS_OWNER=$$
DURUZI_CLUSTER_SMALL=1 bash "$root/scripts/galera-cluster.sh" start "$dir" 3

export DURUZI_TEST_HOST=127.0.0.1 DURUZI_TEST_PORT DURUZI_TEST_SECOND_PORT DURUZI_TEST_THIRD_PORT
DURUZI_TEST_PORT=$(cat "$dir/node1/port")
DURUZI_TEST_SECOND_PORT=$(cat "$dir/node2/port")
DURUZI_TEST_THIRD_PORT=$(cat "$dir/node3/port")
export DURUZI_TEST_USER=duruzi DURUZI_TEST_PASSWORD=duruzi QT_QPA_PLATFORM=offscreen
status=0
"$marks" --gtest_filter='ClusterComputation.*:ClusterDeletion.*:ClusterCompetences.*:ClusterGuardRace.*:ClusterClassSubjects.*:ClusterComputationGuard.*:ClusterAssignmentGuard.*:ClusterLostTransaction.*:ClusterDisciplineRace.*:ComputationConflict.*:TermMarks.*' || status=1
"$schema" --gtest_filter='YearSchema.*' || status=1
exit $status

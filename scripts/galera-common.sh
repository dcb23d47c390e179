# What galera-cluster.sh and the scripts that test a throwaway cluster share; sourced, it only
# defines functions.

# Prints the path of the Galera library; fails when it is not installed.
galera_provider() {
  local p
  for p in /usr/lib/galera/libgalera_smm.so /usr/lib/galera-4/libgalera_smm.so /usr/lib64/galera-4/libgalera_smm.so; do
    [ -f "$p" ] && { echo "$p"; return 0; }
  done
  return 1
}

# True when the cluster software is installed: the Galera library, and rsync for the transfers.
galera_installed() { galera_provider >/dev/null && command -v rsync >/dev/null 2>&1; }

# True while the process runs: a node killed by another process stays a zombie until the one that
# adopted it reaps it, which kill -0 would count as running.
alive() {
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# Creates and prints a new folder for a throwaway cluster, duruzi-NAME-XXXXXX, in memory
# (/dev/shm) when it can be written there.
cluster_folder() {
  local base=/dev/shm
  [ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
  mktemp -d "$base/duruzi-$1-XXXXXX"
}

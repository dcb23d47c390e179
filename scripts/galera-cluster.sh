#!/usr/bin/env bash
# A throwaway replicated cluster (Galera) of MariaDB servers on the loopback, for running the tests
# against one of its nodes (README, "Several servers"); scripts/cluster-test.sh runs the tests that
# need two nodes on one.
#   galera-cluster.sh start DIR [NODES]   starts NODES servers (3 by default), each with its data
#                                         folder DIR/nodeN and four ports of its own, reserved
#                                         (scripts/ports.sh; DIR/nodeN/port is the client port); the
#                                         first one founds the cluster, the
#                                         others join it from a copy of its data folder taken while it
#                                         was stopped (an incremental transfer, not a full one). Run
#                                         again, it starts every node of DIR that is not running (a
#                                         node killed, for instance), which joins the others (a full
#                                         transfer when it was killed), or founds the cluster again
#                                         when none runs
#   galera-cluster.sh stop DIR            stops every node started in DIR, by its pid, last first,
#                                         and removes DIR
# With DURUZI_CLUSTER_SMALL=1, each node keeps smaller buffers and files (for a short test run).
# With DURUZI_SERVERS_OWNER=PID, the cluster is a throwaway one of the process PID (a test): every
# node stopped, and DIR removed, once that process has ended, whatever ended it
# (scripts/servers-watchdog.py).
# The nodes have the program's account, user "duruzi", password "duruzi", on 127.0.0.1. Then:
#   DURUZI_TEST_HOST=127.0.0.1 DURUZI_TEST_PORT=$(cat DIR/node1/port) ctest ...
set -euo pipefail

cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [NODES]" >&2; exit 2; }
nodes=${3:-3}

find_bin() {
  for p in "$@"; do
    if command -v "$p" >/dev/null 2>&1; then command -v "$p"; return 0; fi
    for d in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
      [ -x "$d/$p" ] && { echo "$d/$p"; return 0; }
    done
  done
  return 1
}

# galera_provider, alive
. "$(dirname "$0")/galera-common.sh"
# reserve_port, lock_port, release_port, bind_failed_since
. "$(dirname "$0")/ports.sh"

case "$cmd" in
start)
  provider=$(galera_provider) || { echo "Bibliothèque Galera introuvable (paquet galera-4)." >&2; exit 1; }
  mariadbd=$(find_bin mariadbd mysqld)
  installdb=$(find_bin mariadb-install-db mysql_install_db)
  client=$(find_bin mariadb mysql)
  user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  # The throwaway cluster of a process (DURUZI_SERVERS_OWNER: a test) is stopped, and its folder
  # removed, once that process has ended, whatever ended it; watched before any port is reserved,
  # so that the watchdog holds none.
  if [ -n "${DURUZI_SERVERS_OWNER:-}" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    python3 "$here/servers-watchdog.py" "$dir" "$DURUZI_SERVERS_OWNER" -- bash "$here/galera-cluster.sh" stop "$dir"
  fi
  running() { [ -f "$dir/node$1/pid" ] && alive "$(cat "$dir/node$1/pid")"; }
  # The ports of node N, each reserved (their locks' descriptors in locks[N]): those it had again
  # when nobody took them meanwhile, else new ones; with "new", new ones.
  declare -A locks=()
  reserve_node_ports() {
    local n=$1 fresh=${2:-} d="$dir/node$1" f p held=()
    for f in port gport istport sstport; do
      p=""
      [ -z "$fresh" ] && [ -f "$d/$f" ] && p=$(cat "$d/$f")
      if [ -z "$p" ] || ! lock_port "$p"; then
        reserve_port p || exit 1
        echo "$p" >"$d/$f"
      fi
      held+=("$PORT_FD")
    done
    locks[$n]="${held[*]}"
  }
  release_node_ports() {
    local fd
    for fd in ${locks[$1]:-}; do release_port "$fd"; done
    locks[$1]=""
  }
  # Every node's ports first (a node that runs keeps its own): the cluster address names the group
  # ports of all of them.
  for n in $(seq 1 "$nodes"); do
    mkdir -p "$dir/node$n/tmp"
    running "$n" || reserve_node_ports "$n"
  done
  cluster_address() {
    local n addresses=()
    for n in $(seq 1 "$nodes"); do addresses+=("127.0.0.1:$(cat "$dir/node$n/gport")"); done
    (IFS=,; echo "${addresses[*]}")
  }
  pool=256M; logs=64M; gcache=128M
  [ "${DURUZI_CLUSTER_SMALL:-0}" = 1 ] && { pool=64M; logs=16M; gcache=16M; }

  # Starts node N (founding the cluster with "new"), then waits until it is synced. A node that
  # could not bind one of its ports (taken by a program that binds fixed ports) starts again on
  # new ones, five times at most.
  start_node() {
    local n=$1 mode=$2 attempt
    for attempt in 1 2 3 4 5; do
      start_node_once "$n" "$mode" && return 0
      [ "$attempt" -lt 5 ] || break
      echo "Le nœud $n n'a pas pu ouvrir l'un de ses ports : nouveaux ports." >&2
      release_node_ports "$n"
      reserve_node_ports "$n" new
    done
    exit 1
  }
  # One start of node N; fails when the node ended because a port of its own was taken, exits on
  # any other failure.
  start_node_once() {
    local n=$1 mode=$2 d="$dir/node$1" state="" logged=0 m fd others=()
    [ -f "$d/error.log" ] && logged=$(stat -c %s "$d/error.log")
    # The node holds the locks of its own ports, and no other node's (a node killed gives its
    # ports back even while the others run).
    for m in "${!locks[@]}"; do
      [ "$m" = "$n" ] || others+=(${locks[$m]})
    done
    local opts=(--no-defaults --datadir="$d/data" --tmpdir="$d/tmp" --socket="$d/mysqld.sock" --port="$(cat "$d/port")"
          --bind-address=127.0.0.1 --pid-file="$d/mariadbd.pid" --log-error="$d/error.log" --lower-case-table-names=1
          --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci --skip-name-resolve
          --log-bin-trust-function-creators=1 --max-allowed-packet=64M --max-connections=500
          --innodb-flush-log-at-trx-commit=0 --innodb-buffer-pool-size=$pool --innodb-log-file-size=$logs
          --default-storage-engine=InnoDB --binlog-format=ROW --innodb-autoinc-lock-mode=2
          --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-name="duruzi_$(basename "$dir")"
          --wsrep-node-name="node$n" --wsrep-node-address="127.0.0.1:$(cat "$d/gport")"
          --wsrep-provider-options="base_port=$(cat "$d/gport");ist.recv_addr=127.0.0.1:$(cat "$d/istport");gcache.size=$gcache"
          --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$(cat "$d/sstport")"
          --wsrep-slave-threads=4 "${user_opt[@]}")
    if [ "$mode" = new ]; then
      opts+=(--wsrep-cluster-address=gcomm:// --wsrep-new-cluster)
    else
      opts+=(--wsrep-cluster-address="gcomm://$(cluster_address)")
    fi
    (
      for fd in "${others[@]}"; do exec {fd}<&-; done
      export PATH="/usr/sbin:/usr/bin:$PATH"
      exec setsid "$mariadbd" "${opts[@]}"
    ) >"$d/server.out" 2>&1 </dev/null &
    echo $! >"$d/pid"
    # Synced within seconds, but a busy machine may take minutes: ten at most.
    local deadline=$((SECONDS + 600))
    while [ "$SECONDS" -lt "$deadline" ]; do
      state=$("$client" --no-defaults --socket="$d/mysqld.sock" -uroot -N -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | awk '{print $2}') || true
      [ "$state" = "Synced" ] && return 0
      if ! alive "$(cat "$d/pid")"; then
        echo "Le nœud $n n'a pas démarré, voir $d/error.log" >&2; tail -30 "$d/error.log" >&2 || true
        if bind_failed_since "$d/error.log" "$logged"; then
          rm -f "$d/pid"
          return 1
        fi
        exit 1
      fi
      sleep 0.1
    done
    echo "Le nœud $n ne s'est pas synchronisé, voir $d/error.log" >&2; exit 1
  }
  stop_node() {
    local pid
    pid=$(cat "$dir/node$1/pid")
    kill "$pid" 2>/dev/null || true
    # A clean stop records the cluster's state: within seconds, ten minutes at most.
    for _ in $(seq 1 6000); do alive "$pid" || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/node$1/pid"
  }

  d1="$dir/node1"
  if [ ! -d "$d1/data/mysql" ]; then
    "$installdb" --no-defaults --datadir="$d1/data" --auth-root-authentication-method=normal \
      --lower-case-table-names=1 --skip-test-db --tmpdir="$d1/tmp" "${user_opt[@]}" >"$d1/install.log" 2>&1 \
      || { echo "mariadb-install-db a échoué, voir $d1/install.log" >&2; exit 1; }
    # The founder alone, the program's account, then a clean stop that records the cluster's state.
    start_node 1 new
    "$client" --no-defaults --socket="$d1/mysqld.sock" -uroot -e "
      CREATE USER IF NOT EXISTS 'duruzi'@'127.0.0.1' IDENTIFIED BY 'duruzi';
      CREATE USER IF NOT EXISTS 'duruzi'@'localhost' IDENTIFIED BY 'duruzi';
      GRANT ALL PRIVILEGES ON *.* TO 'duruzi'@'127.0.0.1' WITH GRANT OPTION;
      GRANT ALL PRIVILEGES ON *.* TO 'duruzi'@'localhost' WITH GRANT OPTION;"
    stop_node 1
    for n in $(seq 2 "$nodes"); do
      rm -rf "$dir/node$n/data"
      cp -a "$d1/data" "$dir/node$n/data"
      rm -f "$dir/node$n/data/gvwstate.dat"
    done
  fi
  # Every node that is not running (never started, stopped or killed) is started: the first one
  # founds the cluster again when no node of it runs; any other joins the nodes that run.
  for n in $(seq 1 "$nodes"); do
    running "$n" && continue
    others=0
    for m in $(seq 1 "$nodes"); do
      if [ "$m" -ne "$n" ] && running "$m"; then others=1; fi
    done
    d="$dir/node$n/data"
    if [ "$others" -eq 0 ]; then
      # A node killed with the others keeps a state that forbids founding: a throwaway cluster
      # starts again from this node whatever its last state.
      [ -f "$d/grastate.dat" ] && sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$d/grastate.dat"
      rm -f "$d/gvwstate.dat"
      start_node "$n" new
    else
      # The joiner's rsync daemon, which receives the transfer, runs as "nobody" when the servers
      # run as root: every file of the folder its own, those the server wrote since included.
      [ "$(id -u)" -eq 0 ] && chown -R nobody "$d"
      start_node "$n" join
    fi
  done
  # A node that ended on a port taken stays a member of the others' view until they declare it
  # gone (seconds later): the cluster is ready once every node counts the nodes that run, ten
  # minutes at most on a busy machine.
  cluster_size() {
    "$client" --no-defaults --socket="$dir/node$1/mysqld.sock" -uroot -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'" 2>/dev/null | awk '{print $2}'
  }
  deadline=$((SECONDS + 600))
  for n in $(seq 1 "$nodes"); do
    while size=$(cluster_size "$n") && [ "$size" != "$nodes" ]; do
      if [ "$SECONDS" -ge "$deadline" ]; then
        echo "Le nœud $n compte $size nœuds au lieu de $nodes, voir $dir/node$n/error.log" >&2; exit 1
      fi
      sleep 0.2
    done
  done
  size=$(cluster_size 1)
  echo "Grappe de $size nœuds ; ports clients :$(for n in $(seq 1 "$nodes"); do printf ' %s' "$(cat "$dir/node$n/port")"; done)"
  ;;
stop)
  [ -d "$dir" ] || exit 0
  for d in $(ls -d "$dir"/node* 2>/dev/null | sort -r); do
    if [ -f "$d/pid" ]; then
      pid=$(cat "$d/pid")
      if alive "$pid"; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 600); do alive "$pid" || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
      fi
    fi
  done
  rm -rf "$dir"
  ;;
*) echo "usage: $0 start|stop DIR [NODES]" >&2; exit 2 ;;
esac

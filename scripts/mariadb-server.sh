#!/usr/bin/env bash
# Starts or stops a private MariaDB server kept in one folder.
#   mariadb-server.sh start DIR [--fast]   creates the data folder on first use, starts the server
#                                         on a loopback port of its own, reserved (scripts/ports.sh;
#                                         the same port again when DIR already has one that nobody
#                                         took meanwhile) and writes DIR/port and DIR/pid
#   mariadb-server.sh stop DIR [--remove]  stops the server started in DIR, by its pid
# The program's account is user "duruzi", password "duruzi", on 127.0.0.1.
# --fast trades durability for speed (throwaway test servers). With DURUZI_SERVERS_OWNER=PID, the
# server is a throwaway one of the process PID (a test): stopped, and DIR removed, once that process
# has ended, whatever ended it (scripts/servers-watchdog.py).
set -euo pipefail

cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [--fast|--remove]" >&2; exit 2; }
shift 2
fast=0; remove=0
for a in "$@"; do
  case "$a" in --fast) fast=1 ;; --remove) remove=1 ;; esac
done

find_bin() {
  for p in "$@"; do
    if command -v "$p" >/dev/null 2>&1; then command -v "$p"; return 0; fi
    for d in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
      [ -x "$d/$p" ] && { echo "$d/$p"; return 0; }
    done
  done
  return 1
}

alive() { [ -f "$dir/pid" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null; }

here=$(cd "$(dirname "$0")" && pwd)
# reserve_port, lock_port, release_port, bind_failed_since
. "$here/ports.sh"

case "$cmd" in
start)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  # The throwaway server of a process (DURUZI_SERVERS_OWNER: a test, a run of CTest) is stopped,
  # and its folder removed, once that process has ended, whatever ended it; watched before any
  # port is reserved, so that the watchdog holds none.
  if [ -n "${DURUZI_SERVERS_OWNER:-}" ]; then
    python3 "$here/servers-watchdog.py" "$dir" "$DURUZI_SERVERS_OWNER" -- bash "$here/mariadb-server.sh" stop "$dir" --remove
  fi
  sock="$dir/mysqld.sock"
  client=$(find_bin mariadb mysql)
  if alive && "$client" --no-defaults --socket="$sock" -uroot -e "SELECT 1" >/dev/null 2>&1; then
    exit 0
  fi
  mariadbd=$(find_bin mariadbd mysqld)
  installdb=$(find_bin mariadb-install-db mysql_install_db)
  user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  # A temporary folder of its own: servers sharing /tmp clash over their temporary table files.
  mkdir -p "$dir/tmp"
  if [ ! -d "$dir/data/mysql" ]; then
    rm -rf "$dir/data"
    "$installdb" --no-defaults --datadir="$dir/data" --auth-root-authentication-method=normal \
      --lower-case-table-names=1 --skip-test-db --tmpdir="$dir/tmp" "${user_opt[@]}" >"$dir/install.log" 2>&1 \
      || { echo "mariadb-install-db a échoué, voir $dir/install.log" >&2; cat "$dir/install.log" >&2; exit 1; }
  fi
  # The port the server had, when nobody took it meanwhile (the settings of the program name it:
  # scripts/run.sh follows a move); else, as on a first start, a new one, reserved; and another
  # one again while the server could not bind it (taken by a program that binds fixed ports),
  # five times at most.
  port=""; lock=""
  [ -f "$dir/port" ] && port=$(cat "$dir/port")
  if [ -n "$port" ] && lock_port "$port"; then
    lock=$PORT_FD
  else
    [ -z "$port" ] || echo "Le port $port est pris : le serveur MariaDB démarre sur un autre." >&2
    reserve_port port
    lock=$PORT_FD
  fi
  for attempt in 1 2 3 4 5; do
    opts=(--no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$sock" --port="$port" --bind-address=127.0.0.1
          --pid-file="$dir/mariadbd.pid" --log-error="$dir/error.log" --lower-case-table-names=1
          --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci --skip-name-resolve
          --log-bin-trust-function-creators=1 --max-allowed-packet=64M "${user_opt[@]}")
    if [ "$fast" -eq 1 ]; then
      opts+=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-file-per-table=0
             --innodb-buffer-pool-size=256M --innodb-log-file-size=64M --skip-log-bin --max-connections=500)
    fi
    logged=0
    [ -f "$dir/error.log" ] && logged=$(stat -c %s "$dir/error.log")
    # The server inherits the port's lock and holds it while it runs.
    setsid "$mariadbd" "${opts[@]}" >"$dir/server.out" 2>&1 < /dev/null &
    echo $! >"$dir/pid"
    # Ready within seconds, but a busy machine may take minutes: ten at most.
    deadline=$((SECONDS + 600))
    started=1
    until "$client" --no-defaults --socket="$sock" -uroot -e "SELECT 1" >/dev/null 2>&1; do
      if ! alive; then
        if [ "$attempt" -lt 5 ] && bind_failed_since "$dir/error.log" "$logged"; then
          echo "Le port $port est pris : le serveur MariaDB démarre sur un autre." >&2
          release_port "$lock"
          reserve_port port
          lock=$PORT_FD
          started=0
          break
        fi
        echo "Le serveur MariaDB n'a pas démarré, voir $dir/error.log" >&2; cat "$dir/error.log" >&2 || true; exit 1
      fi
      if [ "$SECONDS" -ge "$deadline" ]; then echo "Le serveur MariaDB ne répond pas après 10 minutes, voir $dir/error.log" >&2; exit 1; fi
      sleep 0.1
    done
    [ "$started" -eq 1 ] && break
  done
  "$client" --no-defaults --socket="$sock" -uroot -e "
    CREATE USER IF NOT EXISTS 'duruzi'@'127.0.0.1' IDENTIFIED BY 'duruzi';
    CREATE USER IF NOT EXISTS 'duruzi'@'localhost' IDENTIFIED BY 'duruzi';
    GRANT ALL PRIVILEGES ON *.* TO 'duruzi'@'127.0.0.1' WITH GRANT OPTION;
    GRANT ALL PRIVILEGES ON *.* TO 'duruzi'@'localhost' WITH GRANT OPTION;" \
    || { echo "Impossible de préparer le compte de l'application." >&2; exit 1; }
  echo "$port" >"$dir/port"
  ;;
stop)
  if alive; then
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    # Down within seconds, but a busy machine may take minutes: ten at most (killed, it would lose
    # what was committed last, the log being written once a second with --fast).
    for _ in $(seq 1 6000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/pid"
  if [ "$remove" -eq 1 ]; then rm -rf "$dir"; fi
  ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# The servers the scripts start get ports that no other process is given meanwhile, and two of them
# never the same one. In a network of its own (a namespace, whose kernel range of ports for
# outgoing connections is made narrow), while a process asks the kernel for ports over and over
# until it is given each port that a server of the test is about to bind (the way the test suite's
# own connections took the one a node was to listen on), and keeps it: a private server starts
# (mariadb-server.sh), then two clusters of three nodes at once (galera-cluster.sh), each node
# holding the reservations of its own ports and no other's; a node whose port a program that binds
# fixed ports took first starts on other ports. CTest runs it; it exits 77 (skipped)
# when no network namespace can be made (not root, no "unshare" or "ip").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --inside ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null 2>&1 || ! command -v ip >/dev/null 2>&1 \
     || ! unshare -n true 2>/dev/null; then
    echo "Pas d'espace réseau privé possible (root, unshare, ip) : le test des ports est sauté."
    exit 77
  fi
  exec unshare -n bash "$0" --inside
fi

. "$root/scripts/galera-common.sh"
# A failure says what it saw: the logs of every server and of both cluster starts, the ports each
# server was given and the reservations each one holds.
fail() {
  echo "ÉCHEC : $*" >&2
  set +e
  local f d
  for f in "$base"/cluster*.log "$base"/taken "$base"/squatted; do
    [ -f "$f" ] && { echo "--- $f" >&2; tail -40 "$f" >&2; }
  done
  for d in "$base/server" "$base"/cluster*/node*; do
    [ -d "$d" ] || continue
    echo "--- $d: ports $(cat "$d"/*port 2>/dev/null | tr '\n' ' ')pid $(cat "$d/pid" 2>/dev/null)" >&2
    [ -f "$d/pid" ] && held_by "$(cat "$d/pid")" >&2
    for f in "$d/error.log" "$d/server.out"; do [ -f "$f" ] && { echo "--- $f" >&2; tail -25 "$f" >&2; }; done
  done
  exit 1
}

ip link set lo up
echo "40000 40199" >/proc/sys/net/ipv4/ip_local_port_range
client=$(command -v mariadb || command -v mysql)

base=$(cluster_folder ports)
export DURUZI_PORT_LOCKS="$base/locks"
taker=""; squatter=""; holder=""
cleanup() {
  set +e
  for c in "$base"/cluster*; do [ -d "$c" ] && bash "$root/scripts/galera-cluster.sh" stop "$c"; done
  [ -d "$base/server" ] && bash "$root/scripts/mariadb-server.sh" stop "$base/server" --remove
  for p in "$taker" "$squatter" "$holder"; do [ -n "$p" ] && kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# The servers stopped even when the cleanup cannot run (the script killed by CTest's timeout).
export DURUZI_SERVERS_OWNER=$$

# The taker: every port named in the test's folder (the ports files) or on the command line of a
# process started in it, once the kernel can give it (inside its range), is asked for by binding
# port 0 until the kernel gives it, then listened on; the others given meanwhile go back at once.
python3 - "$base" "$base/taken" <<'EOF' &
import glob, os, re, socket, sys, time
folder, log = sys.argv[1], sys.argv[2]
with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
    lo, hi = map(int, f.read().split())
named = re.compile(r"(?:port=|base_port=|:)(\d{4,5})\b")
seen, kept = set(), []
open(log, "w").close()
while True:
    ports = set()
    for path in glob.glob(folder + "/**/*port", recursive=True):
        try:
            with open(path) as f:
                ports.add(int(f.read().strip()))
        except (OSError, ValueError):
            pass
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                line = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
        except OSError:
            continue
        if folder in line and "python" not in line:
            ports.update(int(p) for p in named.findall(line))
    for port in sorted(ports - seen):
        seen.add(port)
        if not lo <= port <= hi:
            continue  # the kernel never gives it
        given = []
        for _ in range(hi - lo + 1):
            s = socket.socket()
            try:
                s.bind(("127.0.0.1", 0))
            except OSError:
                s.close()
                break
            if s.getsockname()[1] == port:
                s.listen()
                kept.append(s)
                with open(log, "a") as f:
                    f.write("%d\n" % port)
                break
            given.append(s)
        for s in given:
            s.close()
    time.sleep(0.002)
EOF
taker=$!

# A program that binds a fixed port: the client port of node 3 of the second cluster, once chosen
# (before the node starts); that node must start again on other ports.
python3 - "$base/cluster2/node3/port" "$base/squatted" <<'EOF' &
import socket, sys, time
path, log = sys.argv[1], sys.argv[2]
while True:
    try:
        with open(path) as f:
            port = int(f.read().strip())
        break
    except (OSError, ValueError):
        time.sleep(0.002)
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", port))
s.listen()
with open(log, "w") as f:
    f.write("%d\n" % port)
while True:
    time.sleep(3600)
EOF
squatter=$!

# The ports of the servers that run, as "PORT PID" lines (each server's own ports).
held_by() {
  local pid=$1 fd
  for fd in /proc/"$pid"/fd/*; do
    case "$(readlink "$fd" 2>/dev/null)" in "$DURUZI_PORT_LOCKS"/*) echo "$(basename "$(readlink "$fd")") $pid" ;; esac
  done
}
outside_range() { [ "$1" -lt 40000 ] || [ "$1" -gt 40199 ]; }

# A private server.
bash "$root/scripts/mariadb-server.sh" start "$base/server" --fast || fail "the server did not start"
port=$(cat "$base/server/port")
"$client" --no-defaults --protocol=TCP --host=127.0.0.1 --port="$port" -uduruzi -pduruzi -N -e "SELECT 1" >/dev/null \
  || fail "the server does not answer on its port $port"
outside_range "$port" || fail "the server's port $port is one the kernel gives to any process"
[ "$(held_by "$(cat "$base/server/pid")")" = "$port $(cat "$base/server/pid")" ] \
  || fail "the server does not hold the reservation of its port $port alone"

# The folder's port taken meanwhile by another program: the server starts again on another, as a
# new folder's does. Once by a program that listens on it (seen before the server starts), once by
# one that binds it without listening (seen only by the server's own bind).
for how in listen bind; do
  bash "$root/scripts/mariadb-server.sh" stop "$base/server" || fail "the server did not stop"
  old=$(cat "$base/server/port")
  rm -f "$base/held"
  python3 - "$old" "$how" "$base/held" <<'PY' &
import socket, sys, time
port, how, log = int(sys.argv[1]), sys.argv[2], sys.argv[3]
s = socket.socket()
if how == "listen":
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen()
else:
    # Bound the way the server's own bind cannot share (no SO_REUSEADDR): refused while the
    # server's last connections linger on the port (TIME_WAIT, a minute at most).
    while True:
        try:
            s.bind(("127.0.0.1", port))
            break
        except OSError:
            time.sleep(0.1)
with open(log, "w") as f:
    f.write("%d\n" % port)
while True:
    time.sleep(3600)
PY
  holder=$!
  for _ in $(seq 1 6000); do
    [ -s "$base/held" ] && break
    alive "$holder" || fail "no program could take the port $old ($how)"
    sleep 0.1
  done
  [ -s "$base/held" ] || fail "the port $old was not taken ($how) within ten minutes"
  bash "$root/scripts/mariadb-server.sh" start "$base/server" --fast \
    || fail "the server did not start again once another program took its port $old ($how)"
  port=$(cat "$base/server/port")
  [ "$port" != "$old" ] || fail "the server names the port $old another program took ($how)"
  "$client" --no-defaults --protocol=TCP --host=127.0.0.1 --port="$port" -uduruzi -pduruzi -N -e "SELECT 1" >/dev/null \
    || fail "the server does not answer on its new port $port ($how)"
  outside_range "$port" || fail "the server's new port $port is one the kernel gives to any process"
  [ "$(held_by "$(cat "$base/server/pid")")" = "$port $(cat "$base/server/pid")" ] \
    || fail "the server does not hold the reservation of its new port $port alone ($how)"
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  holder=""
done

if galera_installed; then
  # Two clusters at once.
  export DURUZI_CLUSTER_SMALL=1
  bash "$root/scripts/galera-cluster.sh" start "$base/cluster1" 3 >"$base/cluster1.log" 2>&1 &
  one=$!
  bash "$root/scripts/galera-cluster.sh" start "$base/cluster2" 3 >"$base/cluster2.log" 2>&1 &
  two=$!
  ok=1
  wait "$one" || { ok=0; cat "$base/cluster1.log" >&2; }
  wait "$two" || { ok=0; cat "$base/cluster2.log" >&2; }
  [ "$ok" -eq 1 ] || fail "a cluster did not start"
  [ -s "$base/squatted" ] || fail "the port of node 3 of cluster 2 was never bound by another program"
  [ "$(cat "$base/cluster2/node3/port")" != "$(cat "$base/squatted")" ] \
    || fail "node 3 of cluster 2 runs on the port another program bound"
  for c in 1 2; do
    for n in 1 2 3; do
      d="$base/cluster$c/node$n"
      size=$("$client" --no-defaults --protocol=TCP --host=127.0.0.1 --port="$(cat "$d/port")" -uduruzi -pduruzi -N \
               -e "SHOW STATUS LIKE 'wsrep_cluster_size'" | awk '{print $2}')
      [ "$size" = 3 ] || fail "node $n of cluster $c counts $size nodes"
      want=$(for f in port gport istport sstport; do echo "$(cat "$d/$f") $(cat "$d/pid")"; done | sort)
      [ "$(held_by "$(cat "$d/pid")" | sort)" = "$want" ] \
        || fail "node $n of cluster $c does not hold the reservations of its own ports alone"
    done
  done
  all=$(cat "$base/server/port" "$base"/cluster*/node*/*port)
  [ "$(echo "$all" | sort -u | wc -l)" -eq 25 ] || fail "two servers were given one port: $(echo "$all" | sort | uniq -d)"
  for p in $all; do outside_range "$p" || fail "port $p is one the kernel gives to any process"; done
  # A node killed gives its ports back.
  d="$base/cluster1/node3"
  kill -9 "$(cat "$d/pid")"
  for _ in $(seq 1 6000); do alive "$(cat "$d/pid")" || break; sleep 0.1; done
  for f in port gport istport sstport; do
    flock -n "$DURUZI_PORT_LOCKS/$(cat "$d/$f")" true || fail "the killed node still holds its port $(cat "$d/$f")"
  done
fi
[ ! -s "$base/taken" ] || fail "ports a server was to bind were given to another process: $(tr '\n' ' ' <"$base/taken")"
echo "the servers' ports are theirs alone"

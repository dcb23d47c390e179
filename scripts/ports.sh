# The ports of the servers the scripts start (mariadb-server.sh, galera-cluster.sh); sourced, it only
# defines functions.
#
# A port found by binding port 0 and closing it comes from the kernel's ephemeral range, the one
# it gives to every outgoing connection and every other bind to port 0: any process can be given
# it again before the server binds it (the test suite's own connections, running beside a cluster
# that starts). The ports here come from outside that range (below it, else above it), so the
# kernel never gives them to anyone; each is checked free, and reserved by a lock (flock) on a file
# of its own under DURUZI_PORT_LOCKS (/tmp/duruzi-ports by default, shared by every clone, run and
# user of the machine): the server started on it inherits the lock's descriptor and holds it as
# long as it runs, killed or not, so that two servers of these scripts never pick the same port.
# Only when the kernel leaves no band outside its range (1,000 ports at least) does a port come
# from inside it; the scripts then start a server whose bind failed again on new ports.

port_lock_dir() { echo "${DURUZI_PORT_LOCKS:-/tmp/duruzi-ports}"; }

# The band the ports come from, in PORT_BAND_FIRST and PORT_BAND_LAST; both empty when there is
# none outside the kernel's range.
port_band() {
  local lo=32768 hi=60999
  read -r lo hi </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  PORT_BAND_FIRST=""; PORT_BAND_LAST=""
  if [ "$lo" -ge 11000 ]; then
    PORT_BAND_FIRST=10000; PORT_BAND_LAST=$((lo - 1))
  elif [ "$hi" -le 64535 ]; then
    PORT_BAND_FIRST=$((hi + 1)); PORT_BAND_LAST=65535
  fi
}

# True when no socket listens on the port, on any address (as the servers bind, with SO_REUSEADDR:
# a connection that used the port does not count, a listening socket does). Read from the
# kernel's tables without starting any program: on a machine so busy that each program takes
# seconds to start, a cluster's sixteen ports are still chosen at once.
port_free() {
  local hex table sl local_address rem_address st rest
  printf -v hex ':%04X' "$1"
  for table in /proc/net/tcp /proc/net/tcp6; do
    [ -r "$table" ] || continue
    while read -r sl local_address rem_address st rest; do
      [ "$st" = 0A ] && [ "${local_address: -5}" = "$hex" ] && return 1
    done <"$table"
  done
  return 0
}

# lock_port PORT: takes the lock of the port and checks it free. On success PORT_FD is the lock's
# descriptor, open in this shell (a server started from it inherits it; close the others' there);
# fails, holding nothing, when another holds the lock or a socket listens on the port.
lock_port() {
  local port=$1 locks fd
  locks=${DURUZI_PORT_LOCKS:-/tmp/duruzi-ports}
  PORT_FD=""
  if [ ! -d "$locks" ]; then
    mkdir -p "$locks" 2>/dev/null || true
    chmod 1777 "$locks" 2>/dev/null || true
  fi
  [ -e "$locks/$port" ] || { : >>"$locks/$port"; } 2>/dev/null || true
  if ! { exec {fd}<"$locks/$port"; } 2>/dev/null; then
    # No lock can be had (a folder this user cannot write): the check alone.
    port_free "$port"
    return
  fi
  if flock -n "$fd" && port_free "$port"; then
    PORT_FD=$fd
    return 0
  fi
  exec {fd}<&-
  return 1
}

# reserve_port VAR: sets VAR to a new port, reserved (lock_port) and free, and PORT_FD to its lock
# (its own variables start with "_": VAR may be any other name).
reserve_port() {
  local _first _last _size _start _i _port
  port_band
  _first=$PORT_BAND_FIRST; _last=$PORT_BAND_LAST
  if [ -n "$_first" ]; then
    _size=$((_last - _first + 1))
    _start=$(((RANDOM * 32768 + RANDOM) % _size))
    for ((_i = 0; _i < _size && _i < 1000; _i++)); do
      _port=$((_first + (_start + _i) % _size))
      if lock_port "$_port"; then
        printf -v "$1" '%s' "$_port"
        return 0
      fi
    done
  fi
  # No band outside the kernel's range, or none free in it: a port the kernel gives, locked too.
  for ((_i = 0; _i < 100; _i++)); do
    _port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    if lock_port "$_port"; then
      printf -v "$1" '%s' "$_port"
      return 0
    fi
  done
  echo "Aucun port libre pour le serveur." >&2
  return 1
}

# release_port FD: gives the lock back (the port of a server that could not bind it).
release_port() {
  local fd=$1
  [ -z "$fd" ] || exec {fd}<&-
}

# True when the end of the log, from byte OFFSET on, says that a server could not bind its port.
bind_failed_since() {
  [ -f "$1" ] && tail -c +$(($2 + 1)) "$1" 2>/dev/null | grep -q -i 'Address already in use'
}

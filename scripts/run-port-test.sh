#!/usr/bin/env bash
# scripts/run.sh when its server moved to another port (another program took its own meanwhile,
# and mariadb-server.sh started it on a new one): the settings file names the new port, written
# again by the installer; a server on its former port leaves the settings as they are. On
# stand-ins of the packages, the build, the server, the installer and the program (a copy of
# run.sh in a tree of its own: the real ones are never run). CTest runs it; exits 1 at the first
# case that goes wrong.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

mkdir -p "$t/tree/scripts" "$t/build/app"
cp "$root/scripts/run.sh" "$t/tree/scripts/run.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$t/tree/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$t/tree/scripts/build.sh"
# The server: started on the port the test names (FAUX_PORT), as mariadb-server.sh writes it.
cat >"$t/tree/scripts/mariadb-server.sh" <<'SH'
#!/usr/bin/env bash
set -euo pipefail
[ "$1" = start ] || exit 2
mkdir -p "$2"
echo "$FAUX_PORT" >"$2/port"
SH
# The installer: writes the port it was given into the settings file, and what it was asked in
# the journal.
cat >"$t/build/app/duruzi-install" <<'SH'
#!/usr/bin/env bash
set -euo pipefail
read -r password
port=""; dir=""; year="-"
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift ;;
    --settings-dir) dir=$2; shift ;;
    --year) year=$2; shift ;;
  esac
  shift
done
echo "install port=$port year=$year password=$password" >>"$FAUX_JOURNAL"
mkdir -p "$dir"
echo "port=$port" >"$dir/config_talven.ini"
SH
# The program: notes the port its settings name.
cat >"$t/build/app/duruzi" <<'SH'
#!/usr/bin/env bash
echo "program $(cat "$TALVEN_SYSTEM_DIR/config_talven.ini")" >>"$FAUX_JOURNAL"
SH
chmod +x "$t/build/app/duruzi-install" "$t/build/app/duruzi"
export DURUZI_BUILD_DIR=$t/build FAUX_JOURNAL=$t/journal

# Each case: the port the server starts on, and what the run must do.
run_case() {
  local what=$1 port=$2 want=$3
  : >"$FAUX_JOURNAL"
  FAUX_PORT=$port bash "$t/tree/scripts/run.sh" >"$t/out" 2>&1 || { cat "$t/out" >&2; fail "$what: run.sh failed"; }
  [ "$(cat "$FAUX_JOURNAL")" = "$want" ] || fail "$what: run.sh did
$(cat "$FAUX_JOURNAL")
instead of
$want"
}
run_case "first run" 20001 "install port=20001 year=auto password=duruzi
program port=20001"
run_case "same port" 20001 "program port=20001"
run_case "port taken meanwhile" 20002 "install port=20002 year=- password=duruzi
program port=20002"
grep -q "port 20002 (au lieu de 20001)" "$t/out" || fail "run.sh does not say that the server moved: $(cat "$t/out")"
run_case "same port again" 20002 "program port=20002"
echo "the program follows its server to a new port"

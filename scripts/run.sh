#!/usr/bin/env bash
# Installs what is missing, builds, starts the local MariaDB server kept under var/ (reused on the
# next run), installs the databases on the first run, and opens the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" --target duruzi duruzi-install
build=${DURUZI_BUILD_DIR:-$root/build}

var="$root/var"
mkdir -p "$var/etc"
before=""
[ -f "$var/mariadb/port" ] && before=$(cat "$var/mariadb/port")
bash "$root/scripts/mariadb-server.sh" start "$var/mariadb"
port=$(cat "$var/mariadb/port")

# The password goes through the standard input, never on a command line others can list.
if [ ! -f "$var/etc/config_talven.ini" ]; then
  # First run: the central database with no school year yet, and a bare database for the year the
  # first-run configuration proposes (the server's year and the next one).
  printf '%s\n' duruzi | "$build/app/duruzi-install" --host 127.0.0.1 --port "$port" --user duruzi \
    --central talven --year auto --settings-dir "$var/etc"
elif [ -n "$before" ] && [ "$port" != "$before" ]; then
  # The server moved to another port (another program took its own meanwhile): the settings file
  # names the new one (the installer run again writes it and changes nothing else).
  echo "Le serveur MariaDB écoute désormais sur le port $port (au lieu de $before) : paramètres mis à jour."
  printf '%s\n' duruzi | "$build/app/duruzi-install" --host 127.0.0.1 --port "$port" --user duruzi \
    --central talven --settings-dir "$var/etc"
fi

cd "$root"
export TALVEN_SYSTEM_DIR="$var/etc"
exec "$build/app/duruzi" "$@"

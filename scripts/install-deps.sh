#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Only what is missing is installed; a second run does nothing. Another installation of packages
# under way (this script run twice at once, such as run.sh and test.sh started together, or the
# system's own updates) is waited for: each step of apt-get starts once the other has given back
# the package manager's lock (DURUZI_APT_LOCK_WAIT seconds at most, an hour by default).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config ccache
  # Qt 6 (widgets, SQL with the MariaDB driver, printing, multimedia)
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql qt6-multimedia-dev
  # Qt's own French texts (standard dialogs, command-line help)
  qt6-translations-l10n
  # database server and client
  mariadb-server mariadb-client
  # platform libraries
  libssl-dev libjpeg-dev libmariadb-dev libqpdf-dev libxlsxwriter-dev libzip-dev libzxing-dev
  # reading .xls workbooks (a separate process: platform/workbook/xls_cells.py)
  python3 python3-xlrd
  # tests
  libgtest-dev libgmock-dev poppler-utils python3-openpyxl python3-xlwt openssl
  # fonts the report engine maps Arial, Times New Roman and Palatino to
  fonts-liberation fonts-liberation2 fonts-texgyre
  # a virtual display for trying the program headless
  xvfb xauth
  # a throwaway replicated cluster of servers (scripts/galera-cluster.sh, the cluster tests)
  galera-4 rsync
)

# One question to dpkg for all the packages (one process per package takes seconds on a busy
# machine). dpkg-query names each package it knows on a line of its own, several for a package of
# several architectures, and names none it has never known (it then says so on stderr and ends in
# error): a package is present when one of its lines says it is installed.
missing=()
find_missing() {
  missing=()
  local -A present=()
  local name status
  while read -r name status; do
    if [ "$status" = "install ok installed" ]; then present[$name]=1; fi
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
  for p in "${PACKAGES[@]}"; do
    [ -n "${present[$p]:-}" ] || missing+=("$p")
  done
}

find_missing
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
wait_limit=${DURUZI_APT_LOCK_WAIT:-3600}
waited=0
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# Runs apt-get with ARGS once. When another installation held a lock of apt or dpkg (apt-get then
# refuses at once: its own wait, DPkg::Lock::Timeout, covers the lock of dpkg alone, not those of
# the package lists and of the downloads, and says nothing when quiet), waits a few seconds, saying
# so the first time, and returns 75. Otherwise returns apt-get's status.
said=0
apt_try() {
  local status
  set +e
  { { $SUDO env LC_ALL=C.UTF-8 apt-get "$@" 2>&1 1>&3 3>&-; } | tee "$err" >&2; } 3>&1
  status=${PIPESTATUS[0]}
  set -e
  [ "$status" -eq 0 ] && return 0
  grep -q -e "Could not get lock" -e "Unable to lock" -e "Unable to acquire the dpkg" "$err" || return "$status"
  if [ "$waited" -ge "$wait_limit" ]; then
    echo "Une autre installation de paquets tient toujours le verrou d'apt après $waited s : abandon." >&2
    return "$status"
  fi
  if [ "$said" -eq 0 ]; then
    echo "Une autre installation de paquets est en cours : attente de la fin de son verrou..." >&2
    said=1
  fi
  sleep 3
  waited=$((waited + 3))
  return 75
}

while :; do
  status=0
  apt_try update -qq || status=$?
  [ "$status" -eq 75 ] || break
done
[ "$status" -eq 0 ] || echo "La mise à jour de la liste des paquets a échoué ; installation avec la liste présente." >&2
while :; do
  # What another installation installed meanwhile is not asked for again.
  find_missing
  if [ ${#missing[@]} -eq 0 ]; then
    exit 0
  fi
  echo "Installation des paquets manquants : ${missing[*]}"
  status=0
  apt_try install -y -qq --no-install-recommends "${missing[@]}" || status=$?
  [ "$status" -eq 75 ] || exit "$status"
done

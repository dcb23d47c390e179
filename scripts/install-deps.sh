#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Only what is missing is installed; a second run does nothing.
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
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installation des paquets manquants : ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest starts its own MariaDB server).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${DURUZI_BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)
cd "$build"
ctest --output-on-failure --parallel "$((jobs * 2))" "$@"

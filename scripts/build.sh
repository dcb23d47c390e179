#!/usr/bin/env bash
# Configures and builds the project in build/ (Ninja when present).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DURUZI_BUILD_DIR:-$root/build}
gen=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" --parallel "$jobs" "$@"

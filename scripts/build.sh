#!/usr/bin/env bash
# Configures and builds the project in build/ (Ninja when present).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DURUZI_BUILD_DIR:-$root/build}
gen=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
# DURUZI_CMAKE_ARGS: more settings for the configure step (such as -DDURUZI_SANITIZE=ON).
read -r -a extra <<<"${DURUZI_CMAKE_ARGS:-}"
cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" --parallel "$jobs" "$@"

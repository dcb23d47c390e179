#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest starts its own MariaDB server, or
# uses the server named by DURUZI_TEST_HOST/PORT/USER/PASSWORD: see README "Several servers"),
# starting no more tests at once than the machine carries (scripts/test-load.sh).
#   test.sh [ctest options]              the ordinary build in build/
#   test.sh --sanitize [ctest options]   a build of its own in build-sanitize/ with AddressSanitizer
#                                        and UndefinedBehaviorSanitizer, leak checks on
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then sanitize=1; shift; fi
bash "$root/scripts/install-deps.sh"
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$sanitize" -eq 1 ]; then
  export DURUZI_BUILD_DIR=${DURUZI_SANITIZE_BUILD_DIR:-$root/build-sanitize}
  # Any finding fails the program that made it: an error of memory or of undefined behaviour at
  # once, a leak when the program ends. Only the third-party libraries' own leaks are suppressed.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=0:check_initialization_order=1:${ASAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/ubsan.supp:${UBSAN_OPTIONS:-}"
  DURUZI_CMAKE_ARGS="-DDURUZI_SANITIZE=ON" bash "$root/scripts/build.sh"
  build=$DURUZI_BUILD_DIR
else
  bash "$root/scripts/build.sh"
  build=${DURUZI_BUILD_DIR:-$root/build}
fi
cd "$build"
# No more tests at once than the machine carries (scripts/test-load.sh), unless the options name
# their own limit.
load=()
given=0
for a in "$@"; do
  case "$a" in --test-load | --test-load=*) given=1 ;; esac
done
if [ "$given" -eq 0 ]; then
  . "$root/scripts/test-load.sh"
  now=$(machine_load)
  limit=$(suite_test_load "$jobs" "$now")
  echo "Tests lancés tant que la charge de la machine reste sous $limit ($jobs processeurs, charge actuelle $now)."
  load=(--test-load "$limit")
fi
ctest --output-on-failure --parallel "$((jobs * 2))" "${load[@]}" "$@"

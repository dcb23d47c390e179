#!/usr/bin/env bash
# Two copies of this tree in folders of other names and depths share the compiler cache: the
# second copy's compilations all come from what the first one left there. Checked in the two
# layouts of a build folder, inside the copy (build/, as scripts/build.sh makes it) and beside it
# (DURUZI_BUILD_DIR=../duruzi-build, or a name of its own), on a few units (precompiled headers, units built on them,
# one of which reads a path of the clone, the moc output of a library), with a cache of the test's
# own. It builds for a minute or two, so the ordinary run leaves it out: "ctest -C ccache -R
# ccache_clones" runs it. Exits 77 (skipped) without ccache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v ccache >/dev/null 2>&1 || { echo "ccache absent : test sauté."; exit 77; }

t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export CCACHE_DIR=$t/cache
units=(platform/CMakeFiles/platform.dir/cmake_pch.hxx.gch
       platform/CMakeFiles/platform.dir/Database.cpp.o
       platform/CMakeFiles/platform.dir/platform_autogen/mocs_compilation.cpp.o
       platform/workbook/CMakeFiles/platform_workbook.dir/cmake_pch.hxx.gch
       platform/workbook/CMakeFiles/platform_workbook.dir/WorkbookReader.cpp.o)

# The tree's files as a clone holds them (the working copy's, changes included).
copy() {
  mkdir -p "$1"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard) | (cd "$root" && tar --null -T - -cf -) | tar -xf - -C "$1"
  else
    (cd "$root" && tar --exclude='./build*' --exclude=./var -cf - .) | tar -xf - -C "$1"
  fi
}

# build SOURCE BUILD: the units, configured and built as scripts/build.sh does.
build() {
  local targets=()
  for u in "${units[@]}"; do targets+=(--target "$u"); done
  DURUZI_BUILD_DIR=$2 bash "$1/scripts/build.sh" "${targets[@]}" >"$t/build.log" 2>&1 || { cat "$t/build.log" >&2; exit 1; }
}

stat_of() { ccache --print-stats | awk -v k="$1" '$1 == k {print $2}'; }

status=0
check() {  # LAYOUT FIRST_SOURCE FIRST_BUILD SECOND_SOURCE SECOND_BUILD
  ccache -C >/dev/null
  copy "$2"
  build "$2" "$3"
  copy "$4"
  ccache -z >/dev/null
  build "$4" "$5"
  local hits misses
  hits=$(($(stat_of direct_cache_hit) + $(stat_of preprocessed_cache_hit)))
  misses=$(stat_of cache_miss)
  echo "$1 : $hits compilations prises dans le cache, $misses compilées ($4)"
  # (The units' own prerequisites, built with them, count too.)
  if [ "$misses" -ne 0 ] || [ "$hits" -lt "${#units[@]}" ]; then
    echo "ÉCHEC : la seconde copie ($1) n'a pas tout pris dans le cache" >&2
    status=1
  fi
}

check "dossier de construction dans la copie" "$t/a/duruzi" "$t/a/duruzi/build" "$t/b/c/autre-copie" "$t/b/c/autre-copie/build"
check "dossier de construction à côté de la copie" "$t/d/duruzi" "$t/d/duruzi-build" "$t/e/f/g/duruzi" "$t/e/f/g/duruzi-build"
check "dossier de construction à côté, d'un autre nom" "$t/h/duruzi" "$t/h/construction" "$t/i/j/duruzi" "$t/i/j/construction"
exit $status

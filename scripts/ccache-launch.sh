#!/bin/sh
# The compiler launcher when ccache is installed: ccache-launch.sh CCACHE COMPILER ARGS...
# A precompiled header is written afresh: the one an earlier build left at its place is removed
# first, or ccache would count it as an input and file the new header under a key that a fresh
# build folder never computes (every unit built on it would then miss the cache there too).
ccache=$1
shift
out=""; prev=""; header=0
for a in "$@"; do
  [ "$prev" = "-o" ] && out=$a
  [ "$prev" = "-x" ] && [ "$a" = "c++-header" ] && header=1
  prev=$a
done
if [ "$header" -eq 1 ] && [ -n "$out" ]; then rm -f "$out"; fi
exec "$ccache" "$@"

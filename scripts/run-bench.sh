#!/usr/bin/env bash
# Runs every benchmark program of the build, each in a fresh temporary folder.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for b in "$build_dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  work=$(mktemp -d)
  echo "== $(basename "$b")"
  (cd "$work" && "$b" --benchmark_min_time=0.2)
  rm -rf "$work"
done

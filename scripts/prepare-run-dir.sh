#!/usr/bin/env bash
# Makes the program's working folder: the database folder from the shipped defaults (only the
# files that are missing, so what the user stored stays) and the sound files made by the build.
set -euo pipefail
run_dir=$1
build_dir=$2
top=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$run_dir/database" "$run_dir/wavfiles"
for f in "$top"/defaults/database/*; do
  name=$(basename "$f")
  [ -e "$run_dir/database/$name" ] || cp "$f" "$run_dir/database/$name"
done
if [ -d "$build_dir/wavfiles" ]; then
  for f in "$build_dir"/wavfiles/*.wav; do
    [ -e "$f" ] || continue
    cp -f "$f" "$run_dir/wavfiles/"
  done
fi

#!/usr/bin/env bash
# Builds the line reader's fuzzer with clang in a build folder of its own and runs it for a
# while, keeping its corpus between runs.
#   scripts/run-fuzz.sh BUILD_DIR [SECONDS] [CORPUS_DIR]
# SECONDS defaults to 60; CORPUS_DIR to BUILD_DIR/corpus. Inputs that make it fail are written
# to BUILD_DIR/findings/. Exits non-zero when it found one.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:?usage: run-fuzz.sh BUILD_DIR [SECONDS] [CORPUS_DIR]}
seconds=${2:-60}
corpus=${3:-$build_dir/corpus}

# clang and its fuzzing runtime are only needed here, not for the build and tests.
need=()
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    need+=("$p")
  fi
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${need[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${need[@]}"
fi

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQUILLO_BUILD_FUZZ=ON \
  -DQUILLO_BUILD_TESTS=OFF -DQUILLO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target fuzz_line_file -j "$(nproc)"

mkdir -p "$corpus" "$build_dir/findings"
build_dir=$(cd "$build_dir" && pwd)
corpus=$(cd "$corpus" && pwd)
# A few starting inputs: no steps; a read of each kind over a short file; a long first line.
if [ -z "$(ls -A "$corpus")" ]; then
  printf '\x00\x00\x00abc\r\ndef'                          >"$corpus/seed-plain"
  printf '\x05\x00\x21\x01\x10\x02\x08\x03\x00\x04\x00\x00\x03new  42 x\r\n7\r\n\x1atail' \
    >"$corpus/seed-each-kind"
  printf '\x02\x00\xf0\x03\x00\x41\x00a\rb\nc\r\n$ff\r\n' >"$corpus/seed-long-line"
fi

log="$build_dir/fuzz.log"
status=0
(cd "$build_dir" && ./fuzz/fuzz_line_file -max_total_time="$seconds" -max_len=100000 \
  -timeout=10 -print_final_stats=1 -artifact_prefix=findings/ "$corpus") >"$log" 2>&1 || status=$?
tail -n 30 "$log" | grep -E 'Done [0-9]+ runs|stat::number_of_executed_units|ERROR|fault|SUMMARY' || true
findings=$(find "$build_dir/findings" -type f | wc -l)
echo "Corpus: $(find "$corpus" -type f | wc -l) inputs in $corpus; findings: $findings (log: $log)"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  exit 1
fi

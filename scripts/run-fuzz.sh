#!/usr/bin/env bash
# Builds the fuzzers with clang in a build folder of their own and runs each for a while,
# keeping their corpora between runs: the line reader, the vCard reader and the CSV reader.
#   scripts/run-fuzz.sh BUILD_DIR [SECONDS] [CORPUS_DIR]
# SECONDS (default 60) is each fuzzer's time. The line reader's corpus is CORPUS_DIR (default
# BUILD_DIR/corpus), the readers' BUILD_DIR/corpus-vcard and BUILD_DIR/corpus-csv. Inputs that
# make one fail are written to BUILD_DIR/findings/. Exits non-zero when one was found.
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
cmake --build "$build_dir" --target fuzz_line_file fuzz_vcard_reader fuzz_csv_reader -j "$(nproc)"

mkdir -p "$corpus" "$build_dir/corpus-vcard" "$build_dir/corpus-csv" "$build_dir/findings"
build_dir=$(cd "$build_dir" && pwd)
corpus=$(cd "$corpus" && pwd)
# A few starting inputs. The line reader's: no steps; a read of each kind over a short file; a
# long first line. The readers' (their first byte chooses --nearest and --truncate): a card of
# each version, and files shaped like the common programs' CSV.
if [ -z "$(ls -A "$corpus")" ]; then
  printf '\x00\x00\x00abc\r\ndef'                          >"$corpus/seed-plain"
  printf '\x05\x00\x21\x01\x10\x02\x08\x03\x00\x04\x00\x00\x03new  42 x\r\n7\r\n\x1atail' \
    >"$corpus/seed-each-kind"
  printf '\x02\x00\xf0\x03\x00\x41\x00a\rb\nc\r\n$ff\r\n' >"$corpus/seed-long-line"
fi
vcards=$build_dir/corpus-vcard
if [ -z "$(ls -A "$vcards")" ]; then
  printf '\x03BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Pop;=C8=98te=\r\nfan\r\nTEL;CELL;PREF:07\r\nAGENT:\r\nBEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nPHOTO;ENCODING=BASE64:AAAA\r\nBBBB\r\n\r\nEND:VCARD\r\n' >"$vcards/seed-21"
  printf '\x00BEGIN:VCARD\r\nVERSION:3.0\r\nN:Pop\\, Jr.;Ana\\;M;;;\r\nFN:Ana\r\n  Pop\r\nitem1.EMAIL;type=pref:a@x.ro\r\nTEL;TYPE=cell:07\r\nEND:VCARD\r\n' >"$vcards/seed-30"
  printf '\x01begin:vcard\nversion:4.0\nFN:Mu\xc3\xb1oz\nTEL;VALUE=uri;PREF=1:tel:+34;ext=1\nEMAIL;PREF=2:m@x.es\nend:vcard\n' >"$vcards/seed-40"
fi
csvs=$build_dir/corpus-csv
if [ -z "$(ls -A "$csvs")" ]; then
  printf '\x00\xef\xbb\xbfFirst Name,Last Name,Mobile Phone,E-mail Address\r\nAna,"Pop, Jr.",0721,a@x.ro\r\n"Ion ""V""","a\r\nb",,\r\n' >"$csvs/seed-outlook"
  printf '\x03Nume;Prenume;Numar;Mail\n\xaaerban;Ana;07 ::: 08;m@x.ro\n' >"$csvs/seed-cp1250"
  printf '\x01Display Name,Phone 1 - Value,E-mail 1 - Value\r\nMaria,07 ::: 08,a ::: b\r\n' >"$csvs/seed-google"
fi

status=0
for run in "fuzz_line_file:$corpus" "fuzz_vcard_reader:$vcards" "fuzz_csv_reader:$csvs"; do
  target=${run%%:*}
  dir=${run#*:}
  log="$build_dir/$target.log"
  (cd "$build_dir" && "./fuzz/$target" -max_total_time="$seconds" -max_len=100000 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="findings/$target-" "$dir") >"$log" 2>&1 ||
    status=1
  echo "$target:"
  tail -n 30 "$log" | grep -E 'Done [0-9]+ runs|stat::number_of_executed_units|ERROR|fault|SUMMARY' || true
  echo "  corpus: $(find "$dir" -type f | wc -l) inputs in $dir (log: $log)"
done
findings=$(find "$build_dir/findings" -type f | wc -l)
echo "Findings: $findings in $build_dir/findings"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  exit 1
fi

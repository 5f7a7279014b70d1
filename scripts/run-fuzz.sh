#!/usr/bin/env bash
# Builds the fuzzers with clang in a build folder of its own and runs each for a while, one
# after the other, keeping their corpora between runs: the line reader, the person files
# through an add or an erase and a load, the vCard and CSV readers of the import, and the reader
# of a CardDAV server's multistatus answers.
#   scripts/run-fuzz.sh BUILD_DIR [SECONDS] [WORKERS]
# SECONDS (default 60) is each fuzzer's time; WORKERS (default 1) how many processes fuzz at
# once (libFuzzer's -workers and -jobs). Corpora go to BUILD_DIR/corpus/TARGET, inputs that make
# a fuzzer fail to BUILD_DIR/findings/TARGET/. Exits non-zero when one was found.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:?usage: run-fuzz.sh BUILD_DIR [SECONDS] [WORKERS]}
seconds=${2:-60}
workers=${3:-1}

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
cmake --build "$build_dir" --target fuzz_line_file fuzz_person_files \
  fuzz_vcard_reader fuzz_csv_reader fuzz_multistatus -j "$(nproc)"
build_dir=$(cd "$build_dir" && pwd)

# Runs one fuzzer: TARGET MAX_LEN, then the seed inputs as NAME=PRINTF-FORMAT pairs.
run_target() {
  local target=$1 max_len=$2 corpus=$build_dir/corpus/$1 findings=$build_dir/findings/$1
  local logs=$build_dir/logs/$1 status=0
  shift 2
  mkdir -p "$corpus" "$findings" "$logs"
  if [ -z "$(ls -A "$corpus")" ]; then
    for seed in "$@"; do
      # shellcheck disable=SC2059
      printf "${seed#*=}" >"$corpus/seed-${seed%%=*}"
    done
  fi
  rm -f "$logs"/*.log
  # With several workers each job writes its own log, fuzz-N.log, in the folder it starts in.
  (cd "$logs" && "$build_dir/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" \
    -workers="$workers" -jobs="$workers" "$corpus") >"$logs/main.log" 2>&1 || status=$?
  local runs found
  runs=$(cat "$logs"/*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ n += $1 } END { print n + 0 }')
  found=$(find "$findings" -type f | wc -l)
  grep -h -E 'ERROR|fault|SUMMARY' "$logs"/*.log | head -n 20 || true
  echo "$target: $runs executions by $workers worker(s) in ${seconds}s; corpus $(find "$corpus" -type f | wc -l) inputs; findings: $found (logs: $logs)"
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ]
}

failed=0
# Line reader: no steps; a read of each kind over a short file; a long first line.
run_target fuzz_line_file 100000 \
  'plain=\x00\x00\x00abc\r\ndef' \
  'each-kind=\x05\x00\x21\x01\x10\x02\x08\x03\x00\x04\x00\x00\x03new  42 x\r\n7\r\n\x1atail' \
  'long-line=\x02\x00\xf0\x03\x00\x41\x00a\rb\nc\r\n$ff\r\n' || failed=1
# Person files: an add over files in step; a batch add over a longer companion; an erase with
# no mail file; an add that fails at its tenth step and keeps failing.
run_target fuzz_person_files 4000 \
  'add=\x00\x00\x00\x00\x03Pop\x03Ana\x020\x01m\x05Ion\r\n\x05Dan\r\n\x030\r\n\x03d\r\n' \
  'batch=\x01\x00\x00\x02\x01A\x01B\x01C\x01D\x01E\x01F\x01G\x01H\x03X\r\n\x08Y\r\nZ\r\nW\x01\r\x00' \
  'erase=\x06\x00\x00\x00\x03Pop\x01\x1a\x00' \
  'failing-add=\x00\x0a\x01\x00\x01N\x01P\x011\x01m\x04Pop\r\x04Ana\n\x00\x02m\x1a' || failed=1
# The import readers (their first byte chooses --nearest and --truncate): a card of each
# version, and files shaped like the common programs' CSV.
run_target fuzz_vcard_reader 100000 \
  '21=\x03BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Pop;=C8=98te=\r\nfan\r\nTEL;CELL;PREF:07\r\nAGENT:\r\nBEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nPHOTO;ENCODING=BASE64:AAAA\r\nBBBB\r\n\r\nEND:VCARD\r\n' \
  '30=\x00BEGIN:VCARD\r\nVERSION:3.0\r\nN:Pop\\, Jr.;Ana\\;M;;;\r\nFN:Ana\r\n  Pop\r\nitem1.EMAIL;type=pref:a@x.ro\r\nTEL;TYPE=cell:07\r\nEND:VCARD\r\n' \
  '40=\x01begin:vcard\nversion:4.0\nFN:Mu\xc3\xb1oz\nTEL;VALUE=uri;PREF=1:tel:+34;ext=1\nEMAIL;PREF=2:m@x.es\nend:vcard\n' || failed=1
run_target fuzz_csv_reader 100000 \
  'outlook=\x00\xef\xbb\xbfFirst Name,Last Name,Mobile Phone,E-mail Address\r\nAna,"Pop, Jr.",0721,a@x.ro\r\n"Ion ""V""","a\r\nb",,\r\n' \
  'cp1250=\x03Nume;Prenume;Numar;Mail\n\xaaerban;Ana;07 ::: 08;m@x.ro\n' \
  'google=\x01Display Name,Phone 1 - Value,E-mail 1 - Value\r\nMaria,07 ::: 08,a ::: b\r\n' || failed=1
# A CardDAV server's answers: Radicale's sync report, Xandikos's prefixed principal, a card
# fetched by multiget, and a DOCTYPE the reader must refuse.
run_target fuzz_multistatus 100000 \
  'radicale=<?xml version="1.0"?>\n<multistatus xmlns="DAV:"><sync-token>t1</sync-token><response><href>/u/b/c.vcf</href><propstat><prop><getetag>"e"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response><response><href>/u/b/d.vcf</href><status>HTTP/1.1 404 Not Found</status></response></multistatus>' \
  'xandikos=<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns1="urn:ietf:params:xml:ns:carddav"><ns0:response><ns0:href>/user/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns1:addressbook-home-set><ns0:href>/user/contacts/</ns0:href></ns1:addressbook-home-set><ns0:resourcetype><ns0:collection /><ns1:addressbook /></ns0:resourcetype><ns0:current-user-principal><ns0:href>/user/</ns0:href></ns0:current-user-principal><ns0:displayname>A</ns0:displayname></ns0:prop></ns0:propstat></ns0:response></ns0:multistatus>' \
  'card=<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav"><d:response><d:href>/b/a.vcf</d:href><d:propstat><d:prop><d:getetag>"1"</d:getetag><c:address-data>BEGIN:VCARD\r\nFN:A &amp; B\r\n<![CDATA[N:<x>]]>\r\nEND:VCARD\r\n</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>' \
  'doctype=<!DOCTYPE m [<!ENTITY e "x">]><multistatus xmlns="DAV:"><response><href>&e;</href></response></multistatus>' || failed=1
exit "$failed"

#!/usr/bin/env bash
# Runs every benchmark program of the build, each in a fresh temporary folder, then prints one
# table row per goal: the figure measured, the goal, and whether it is met. Every ratio is the
# median of interleaved pairs measured inside one benchmark; start-up is measured to the first
# drawing on a private Xvfb, in time, memory and callgrind's instruction count. What the libraries
# print on the side (Qt's and SDL's warnings, XDG_RUNTIME_DIR) goes to BUILD_DIR/bench.log.
#   scripts/run-bench.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# Qt wants a private runtime folder and complains on every start without one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$results/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
log=$build_dir/bench.log
: >"$log"

for b in "$build_dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  work=$(mktemp -d)
  echo "== $name"
  echo "== $name" >>"$log"
  (cd "$work" && "$b" --benchmark_min_time=0.2 \
    --benchmark_out="$results/$name.json" --benchmark_out_format=json) 2>>"$log" ||
    echo "   $name failed; see $log"
  rm -rf "$work"
done

# bm(NAME) in a figure is the run of that name ("/iterations:N" left off, "/real_time" too), ms
# its time in milliseconds; a figure that cannot be computed (a benchmark missing or failed)
# shows as n/a.
jq_prelude='
  def bm(n): first(.[] | select(((.name | sub("/iterations:[0-9]+$"; "")) == n
                                  or (.name | sub("(/iterations:[0-9]+|/real_time)+$"; "")) == n)
                                 and (.error_occurred | not))) // null;
  def ms: if . == null then null
          else .real_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1000}[.time_unit]) end;
'
if compgen -G "$results/*.json" >/dev/null; then
  runs=$(jq -s '[.[].benchmarks[]]' "$results"/*.json)
else
  runs='[]'
fi

# One row of the table: what is measured, the comparison (<=, < or >=), the goal, its unit,
# and the figure as a jq expression over all results.
goal() {
  local title=$1 op=$2 wanted=$3 unit=$4 expression=$5 figure
  figure=$(jq -r "$jq_prelude try ($expression) catch null
                  | if type == \"number\" then . else \"n/a\" end" <<<"$runs" 2>>"$log") ||
    figure=n/a
  awk -v title="$title" -v op="$op" -v wanted="$wanted" -v unit="$unit" -v figure="$figure" '
    BEGIN {
      if (figure == "n/a") { shown = "n/a"; met = "no result" }
      else {
        f = figure + 0
        ok = (op == "<=" && f <= wanted) || (op == "<" && f < wanted) || (op == ">=" && f >= wanted)
        shown = sprintf("%.3g %s", f, unit); met = ok ? "yes" : "NO"
      }
      printf "%-42s %12s %12s  %s\n", title, shown, op " " wanted " " unit, met
    }'
}

echo
printf '%-42s %12s %12s  %s\n' "Goal" "Figure" "Wanted" "Met"
goal "Load of 500 persons, over the raw read" "<=" 1.5 x 'bm("BM_LoadDatabase500").x_raw'
goal "Long surname lines scanned" ">=" 5 GB/s 'bm("BM_LoadDatabaseLongSurnames").GB_per_s'
goal "An add, over the same add without journal" "<" 2 x \
  'bm("BM_AddPerson").x_without'
goal "Search of 500 persons, over the raw read" "<=" 1.6 x 'bm("BM_Search500").x_raw'
goal "Full listing through the window" "<" 5 ms 'bm("BM_FullListing500") | ms'
goal "Full listing, click to painted" "<=" 4 ms 'bm("BM_FullListingPainted500") | ms'
goal "Start-up instructions, over a bare Qt window" "<=" 1.15 x \
  'bm("BM_StartupInstructions").x_instructions'
goal "Start-up time, over a bare Qt window" "<=" 1.1 x 'bm("BM_StartupToFirstDrawing").x_time'
goal "Start-up memory, over a bare Qt window" "<=" 1.1 x 'bm("BM_StartupToFirstDrawing").x_memory'
goal "A cue, from the call to its return" "<=" 10 ms 'bm("BM_PlayCueWarm") | ms'
goal "A cue after a quiet spell (output reopened)" "<=" 10 ms 'bm("BM_PlayCueAfterQuietSpell") | ms'
goal "Audio wake-ups while idle, per second" "<" 1 /s 'bm("BM_AudioWakeupsWhileIdle/closed:1").wakeups_per_s'
goal "A cue of another rate, the slower one" "<=" 10 ms \
  '[bm("BM_PlayCueOfAnotherRate/8000"), bm("BM_PlayCueOfAnotherRate/44100")] | map(ms) | max'
goal "A cut-off, the stop plus one buffer" "<=" 25 ms \
  '(bm("BM_SilencePlayingSound") | ms) + bm("BM_SilencePlayingSound").buffer_ms'
goal "Import of 500 cards, over one single add" "<=" 2 x \
  'bm("BM_Import500Cards").x_add'
goal "Export of 500 as vCard, over one load" "<=" 2 x \
  'bm("BM_Export500/vcard").x_load'
goal "Export of 500 as CSV, over one load" "<=" 2 x \
  'bm("BM_Export500/csv").x_load'
goal "First sync of 500, over the raw requests" "<=" 1.3 x 'bm("BM_SyncFirstPull500").x_raw'
goal "First sync of 500, over vdirsyncer" "<=" 0.2 x 'bm("BM_SyncFirstPull500").x_vdirsyncer'
goal "No-change sync of 500, over vdirsyncer" "<=" 0.5 x 'bm("BM_SyncNoChange500").x_vdirsyncer'
goal "Requests of a no-change sync" "<=" 1 "" 'bm("BM_SyncNoChange500").requests'
goal "Push of 10 into 490, over vdirsyncer" "<=" 0.5 x 'bm("BM_SyncPush10").x_vdirsyncer'
echo "(what the libraries printed: $log)"

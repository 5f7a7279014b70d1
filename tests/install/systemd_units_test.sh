#!/usr/bin/env bash
# The sync's systemd user pair as `cmake --install` leaves it: both units in lib/systemd/user,
# the service starting the installed launcher's `quillo sync`, the timer not enabled, and both
# accepted by systemd-analyze without a warning (an unknown key is only a warning to systemd, so
# any output fails). Skips (77) when systemd-analyze is missing.
# usage: systemd_units_test.sh BUILD_DIR
set -uo pipefail
build_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
}
units=$prefix/lib/systemd/user
service=$units/quillo-sync.service
timer=$units/quillo-sync.timer
[ -f "$service" ] || fail "no $service"
[ -f "$timer" ] || fail "no $timer"
exec_start=$(sed -n 's/^ExecStart=//p' "$service")
[ "$exec_start" = "$prefix/bin/quillo sync" ] ||
  fail "the service starts '$exec_start', not the installed launcher's sync"
[ -x "$prefix/bin/quillo" ] || fail "the launcher the service starts is not installed"
grep -qx 'OnCalendar=\*:0/15' "$timer" || fail "the timer does not run every 15 minutes"
grep -qx 'WantedBy=timers.target' "$timer" || fail "the timer cannot be enabled"
wants=$(find "$prefix" -name '*.wants' -o -name '*.requires')
[ -z "$wants" ] || fail "the installation enables units itself: $wants"

if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is missing; the units' syntax is not checked"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi
# The user manager's checks need a runtime folder of their own, not the session's.
mkdir -m 0700 "$work/runtime"
if ! verdict=$(XDG_RUNTIME_DIR=$work/runtime systemd-analyze verify --user "$timer" "$service" 2>&1) ||
  [ -n "$verdict" ]; then
  fail "systemd-analyze verify: $verdict"
fi

[ "$failures" -eq 0 ] && echo "the sync's units install where systemd finds them and verify cleanly"
exit $((failures > 0))

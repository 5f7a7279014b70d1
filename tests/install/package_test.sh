#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from the build, unpacked into a scratch
# root, and started through its `quillo` command with a fresh HOME on a virtual display. The
# window must show, the data folder must appear with the shipped defaults, the window's class
# must be the one the package's desktop entry names, and the opening cue must play: the program
# loads SDL itself, so the package must name it and the system's copy must be found. The
# companion, started through the same `quillo` command with no display at all, exports and
# imports in that data folder and loads no window system and no sound library. lintian finds
# nothing to say about the package, whose manual page shows with man and whose completion is
# where bash-completion looks.
# usage: package_test.sh BUILD_DIR
set -uo pipefail
build_dir=$1
id=ro.varnel.Quillo

work=$(mktemp -d)
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  echo "FAIL: cpack did not make the package"
  exit 1
}
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsdl2-2.0-0; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

# lintian says, on standard error, that it should not run as root; that notice is not about
# the package.
lintian_output=$(lintian --fail-on error,warning "$deb" 2>&1)
lintian_status=$?
lintian_output=$(grep -v '^running with root privileges is not recommended!$' <<<"$lintian_output")
[ "$lintian_status" -eq 0 ] && [ -z "$lintian_output" ] ||
  fail "lintian (status $lintian_status): $lintian_output"

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
[ -x "$usr/bin/quillo" ] || fail "no bin/quillo"
[ -x "$usr/libexec/quillo/quillo" ] || fail "no libexec/quillo/quillo"
[ -x "$usr/libexec/quillo/quillo-companion" ] || fail "no libexec/quillo/quillo-companion"
loaded=$(ldd "$usr/libexec/quillo/quillo-companion")
for library in libQt6Gui libQt6Widgets libSDL2 libX11 libGL; do
  [[ $loaded != *"$library"* ]] || fail "the companion links $library"
done
# What a sync loads as it runs (QtKeychain and the D-Bus it asks for the keyring) may pull in more
# than the companion links: a run as far as the password is watched by the dynamic loader.
mkdir -p "$work/sync-folder"
loaded=$(cd "$work/sync-folder" && XDG_CONFIG_HOME="$work/sync-folder/config" LD_DEBUG=libs \
  "$usr/libexec/quillo/quillo-companion" sync --url http://127.0.0.1:9/ --user u \
  </dev/null 2>&1 >/dev/null || true)
[[ $loaded == *libQt6Network* ]] || fail "LD_DEBUG shows no sync run: $loaded"
for library in libQt6Gui libQt6Widgets libSDL2 libX11 libGL; do
  [[ $loaded != *"$library"* ]] || fail "a sync run loads $library"
done
for unit in quillo-sync.service quillo-sync.timer; do
  [ -f "$usr/lib/systemd/user/$unit" ] || fail "no lib/systemd/user/$unit"
done
grep -qx 'ExecStart=/usr/bin/quillo sync' "$usr/lib/systemd/user/quillo-sync.service" ||
  fail "the sync service does not start /usr/bin/quillo sync"
[ -f "$usr/share/applications/$id.desktop" ] || fail "no desktop entry $id.desktop"
diff -r "$build_dir/share/quillo" "$usr/share/quillo" >/dev/null || fail "share/quillo differs from the build's defaults"
[ "$(ls "$usr/share/quillo/wavfiles" | wc -l)" -eq 7 ] || fail "not seven sounds"
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $size: $(file "$icon")"
done

manual=$usr/share/man/man1/quillo.1.gz
file "$manual" | grep -q 'gzip compressed data, max compression' || fail "manual page: $(file "$manual")"
MANWIDTH=80 man -l "$manual" 2>&1 | grep -q '^ *quillo - a small personal address book' ||
  fail "man does not show the installed page: $(man -l "$manual" 2>&1 | head -n 5)"
[ -f "$usr/share/bash-completion/completions/quillo" ] || fail "no bash completion for quillo"
[ -f "$usr/share/doc/quillo/copyright" ] || fail "no copyright file"

# Started as a desktop would: the command on PATH, a new user's HOME, an English desktop's
# language, nothing else set.
home=$work/home
mkdir -p "$home"
cat >"$work/start.sh" <<'START'
#!/usr/bin/env bash
quillo &
echo $! >"$WORK/pid"
window=$(timeout 60 xdotool search --sync --name "^Varnel Quillo$" | head -n1)
[ -n "$window" ] || { echo "no window"; exit 1; }
xprop -id "$window" WM_CLASS >"$WORK/xprop.log" 2>&1
find "$HOME" -type f | sort >"$WORK/files.log"
# SDL's disk driver writes what it plays into a file.
for _ in $(seq 100); do
  [ -s "$SDL_DISKAUDIOFILE" ] && break
  sleep 0.1
done
# On an English desktop the colour chooser (Optiuni > Culoare fundal) speaks Romanian too.
xdotool windowfocus "$window" 2>/dev/null
xdotool key --window "$window" alt+o
sleep 0.5
xdotool key --window "$window" l
timeout 10 xdotool search --sync --name "^Alege culoarea$" >"$WORK/chooser.log" 2>&1
xdotool key Escape
kill "$(cat "$WORK/pid")"
wait
START
env -i PATH="$usr/bin:/usr/bin:/bin" HOME="$home" WORK="$work" LANG=en_US.UTF-8 \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/start.sh" >"$work/start.log" 2>&1 ||
  fail "the window did not show: $(cat "$work/start.log")"

data=$home/.local/share/quillo
diff -r "$usr/share/quillo" "$data" >/dev/null || fail "the data folder is not the shipped defaults"
# A desktop on X11 finds the entry of a window by its class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/$id.desktop")
grep -q "\"$wm_class\"\$" "$work/xprop.log" ||
  fail "the window's class is not the entry's $wm_class: $(cat "$work/xprop.log")"

[ -s "$work/played.raw" ] || fail "the opening cue did not play: $(cat "$work/start.log")"
[ -s "$work/chooser.log" ] || fail "no colour chooser titled 'Alege culoarea' on an English desktop"

# Over ssh or from cron: no DISPLAY, a fresh HOME; the command makes the data folder itself.
cli_home=$work/cli-home
mkdir -p "$cli_home" "$work/cli-files"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Popescu;Ana;;;\r\nTEL;TYPE=cell:0721\r\nEND:VCARD\r\n' \
  >"$work/cli-files/phone.vcf"
cli() {
  (cd "$work/cli-files" && env -i PATH="$usr/bin:/usr/bin:/bin" HOME="$cli_home" LANG=C.UTF-8 \
    quillo "$@")
}
cli import phone.vcf 2>"$work/cli.log" || fail "import through quillo failed: $(cat "$work/cli.log")"
cli export -o out.vcf 2>>"$work/cli.log" || fail "export through quillo failed: $(cat "$work/cli.log")"
grep -q '^N:Popescu;Ana;;;' "$work/cli-files/out.vcf" || fail "the export lacks the imported person"
[ "$(cat "$cli_home/.local/share/quillo/database/nume.txt")" = $'Popescu\r' ] ||
  fail "the import did not reach the data folder"
cli import phone.vcf 2>"$work/cli.log" || fail "the second import failed"
grep -q '0 persoane adaugate, 1 dublura sarita' "$work/cli.log" ||
  fail "the second import added something: $(cat "$work/cli.log")"

[ "$failures" -eq 0 ] && echo "the package installs, starts and plays its cues"
exit $((failures > 0))

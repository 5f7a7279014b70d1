#!/usr/bin/env bash
# The user's data folder: which folder the launcher picks, that it is made from the shipped
# defaults only when it does not exist, and that neither the launcher nor `make clean` ever
# changes an existing one; and that the launcher and `make run` say plainly when there is no
# display, while a command goes to the companion with no display at all. The program and the
# companion are replaced by stubs that note where they were started and with what.
# usage: data_folder_test.sh SOURCE_DIR LAUNCHER SHARE_DIR
set -uo pipefail
source_dir=$1
launcher=$2
share=$3

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}

# Every file's name, mode and content digest, so that any change shows.
snapshot() {
  (cd "$1" && find . -printf '%p %y %m\n' | sort && find . -type f -print0 | sort -z |
    xargs -0 -r sha256sum)
}

stub=$work/stub-program
cat >"$stub" <<'STUB'
#!/bin/sh
pwd >"$STUB_LOG"
echo "$@" >>"$STUB_LOG"
echo "${QUILLO_CALLER_FOLDER:-}" >>"$STUB_LOG"
STUB
chmod +x "$stub"
companion_stub=$work/stub-companion
sed 's/STUB_LOG/COMPANION_LOG/' "$stub" >"$companion_stub"
chmod +x "$companion_stub"

# Runs the launcher with a clean environment: a display, the stub program, a fresh home.
launch() {
  env -i PATH="$PATH" HOME="$work/home" QT_QPA_PLATFORM=offscreen QUILLO_PROGRAM="$stub" \
    QUILLO_COMPANION="$companion_stub" QUILLO_SHARE="$share" STUB_LOG="$work/stub.log" \
    COMPANION_LOG="$work/companion.log" "$@" bash "$launcher"
}

# A data folder a user has worked in: persons added, one person file deleted, a sound replaced.
make_used_folder() {
  mkdir -p "$(dirname "$1")"
  cp -R "$share" "$1"
  printf 'Popescu\r\nIonescu\r\n' >"$1/database/nume.txt"
  printf '%s\r\n' 255 >"$1/database/options.txt"
  rm "$1/database/mail.txt"
  printf 'not the shipped sound' >"$1/wavfiles/glass.wav"
}

reset() {
  chmod -R u+w "$work/home" 2>/dev/null
  rm -rf "$work/home" "$work/xdg" "$work/custom" "$work/stub.log" "$work/companion.log"
  mkdir -p "$work/home"
}

case_fresh_folder_is_made_from_the_defaults() {
  launch QUILLO_HOME="$work/custom/data" || fail "launcher failed"
  diff -r "$share" "$work/custom/data" >/dev/null || fail "the new folder differs from the defaults"
  [ "$(head -n1 "$work/stub.log")" = "$work/custom/data" ] || fail "program not started in the folder"
  [ ! -e "$work/companion.log" ] || fail "the companion was started without a command"
  [ -z "$(find "$work/custom" -name '.quillo-new.*')" ] || fail "scratch folder left behind"
}

case_folder_follows_xdg_data_home() {
  launch XDG_DATA_HOME="$work/xdg" || fail "launcher failed"
  [ -f "$work/xdg/quillo/database/nume.txt" ] || fail "no folder under XDG_DATA_HOME"
  [ ! -e "$work/home/.local/share/quillo" ] || fail "folder made under HOME as well"
}

case_folder_defaults_to_local_share() {
  launch || fail "launcher failed"
  [ -f "$work/home/.local/share/quillo/database/nume.txt" ] || fail "no folder under ~/.local/share"
}

# A file without its write bit is read-only to the program, so the copies must be writable
# even when the shipped files are not.
case_copies_of_read_only_defaults_are_writable() {
  cp -R "$share" "$work/readonly-share"
  chmod -R a-w "$work/readonly-share"
  env -i PATH="$PATH" HOME="$work/home" QT_QPA_PLATFORM=offscreen QUILLO_PROGRAM="$stub" \
    QUILLO_SHARE="$work/readonly-share" STUB_LOG="$work/stub.log" bash "$launcher" ||
    fail "launcher failed"
  local unwritable
  unwritable=$(find "$work/home/.local/share/quillo" ! -perm -u+w)
  [ -z "$unwritable" ] || fail "copied without write permission: $unwritable"
  chmod -R u+w "$work/readonly-share"
  rm -rf "$work/readonly-share"
}

# A folder the user made empty for the data is filled as at a first start, a scratch folder
# left by a start cut short notwithstanding; one holding anything else, a hidden file
# included, is not.
case_empty_folder_is_filled_from_the_defaults() {
  mkdir -p "$work/custom/data/.quillo-new.cut-short/database"
  launch QUILLO_HOME="$work/custom/data" 2>"$work/errors" || fail "launcher failed"
  diff -r "$share" "$work/custom/data" >/dev/null || fail "the folder differs from the defaults"
  [ "$(head -n1 "$work/stub.log")" = "$work/custom/data" ] || fail "program not started in the folder"
  [ -z "$(find "$work/custom" -name '.quillo-new.*')" ] || fail "scratch folder left behind"
  grep -q "empty folder $work/custom/data" "$work/errors" || fail "not said: $(cat "$work/errors")"
  reset
  mkdir -p "$work/custom/data"
  printf 'x' >"$work/custom/data/.keep"
  launch QUILLO_HOME="$work/custom/data" 2>/dev/null || fail "launcher failed"
  [ ! -e "$work/custom/data/database" ] || fail "a database was put into a folder with a file"
}

case_launcher_leaves_an_existing_folder_alone() {
  make_used_folder "$work/custom/data"
  local before
  before=$(snapshot "$work/custom/data")
  launch QUILLO_HOME="$work/custom/data" || fail "launcher failed"
  [ "$(snapshot "$work/custom/data")" = "$before" ] || fail "the folder changed"
  [ ! -e "$work/custom/data/database/mail.txt" ] || fail "the deleted person file was put back"
}

case_only_missing_sounds_are_copied() {
  make_used_folder "$work/custom/data"
  rm "$work/custom/data/wavfiles/fall2.wav"
  launch QUILLO_HOME="$work/custom/data" || fail "launcher failed"
  cmp -s "$share/wavfiles/fall2.wav" "$work/custom/data/wavfiles/fall2.wav" ||
    fail "the missing sound was not copied"
  printf 'not the shipped sound' | cmp -s - "$work/custom/data/wavfiles/glass.wav" ||
    fail "an existing sound was overwritten"
  [ ! -e "$work/custom/data/database/mail.txt" ] || fail "the deleted person file was put back"
}

# A folder that has lost its wavfiles/ gets it back with every sound; the database stays as
# the user left it, byte for byte, a deleted person file included.
case_missing_sounds_folder_is_made_with_every_sound() {
  make_used_folder "$work/custom/data"
  rm -rf "$work/custom/data/wavfiles"
  local before
  before=$(snapshot "$work/custom/data/database")
  launch QUILLO_HOME="$work/custom/data" 2>"$work/errors" || fail "launcher failed"
  diff -r "$share/wavfiles" "$work/custom/data/wavfiles" >/dev/null ||
    fail "the sounds folder is not the shipped sounds"
  [ "$(snapshot "$work/custom/data/database")" = "$before" ] || fail "the database changed"
  [ ! -s "$work/errors" ] || fail "said something: $(cat "$work/errors")"
  [ "$(head -n1 "$work/stub.log")" = "$work/custom/data" ] || fail "program not started"
}

# Root writes into any folder whatever its mode, so as root the launcher runs as the
# unprivileged user nobody where a folder must be one it cannot write into. It then runs from
# copies of itself, the stub and the shipped defaults that this user can read.
readable=$work/readable
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

make_readable_copies() {
  chmod a+rx "$work"
  mkdir -p "$readable"
  cp "$launcher" "$readable/quillo"
  cp -R "$share" "$readable/share"
  cp "$stub" "$readable/stub"
  chmod -R a+rX "$readable" "$work/home"
  touch "$work/stub.log"
  chmod a+w "$work/stub.log"
}

# Runs the copied launcher with a clean environment and FOLDER made read-only, giving the
# launcher's messages on stdout.
launch_without_write_to() {
  local folder=$1 status
  shift
  chmod a-w "$folder"
  "${as_user[@]}" env -i PATH="$PATH" QT_QPA_PLATFORM=offscreen QUILLO_PROGRAM="$readable/stub" \
    QUILLO_SHARE="$readable/share" STUB_LOG="$work/stub.log" "$@" \
    bash "$readable/quillo" 2>&1 >/dev/null
  status=$?
  chmod u+w "$folder"
  return $status
}

# The data folder cannot be made: below a HOME that cannot be written, or in a QUILLO_HOME whose
# parent folder cannot be written. The launcher says in one line which folder and how to choose
# another, ends with status 1, and leaves nothing behind.
case_folder_that_cannot_be_made_is_one_clear_line() {
  make_readable_copies
  mkdir -p "$work/locked"
  chmod a+rx "$work/locked"
  local where folder locked errors status
  for where in home parent; do
    if [ "$where" = home ]; then
      folder=$work/home/.local/share/quillo
      locked=$work/home
      set -- HOME="$work/home"
    else
      folder=$work/locked/data
      locked=$work/locked
      set -- HOME="$work/home" QUILLO_HOME="$folder"
    fi
    errors=$(launch_without_write_to "$locked" "$@")
    status=$?
    [ "$status" -eq 1 ] || fail "$where: exit status $status"
    [ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] || fail "$where: not one line: $errors"
    [[ $errors == "quillo: "*"$folder"*QUILLO_HOME* ]] || fail "$where: unclear: $errors"
    [ ! -s "$work/stub.log" ] || fail "$where: the program was started"
  done
  local left
  left=$(find "$work/home" "$work/locked" -mindepth 1)
  [ -z "$left" ] || fail "something was left: $left"
  rm -rf "$readable" "$work/locked"
}

# A data folder the user keeps read-only gets no sounds: the launcher says so in one line and
# starts the program, which reports a missing sound as it plays it.
case_read_only_folder_without_sounds_still_starts() {
  make_used_folder "$work/custom/data"
  rm -rf "$work/custom/data/wavfiles"
  make_readable_copies
  chmod -R a+rX "$work/custom"
  local errors
  errors=$(launch_without_write_to "$work/custom/data" HOME="$work/home" \
    QUILLO_HOME="$work/custom/data") || fail "launcher failed: $errors"
  [ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] || fail "not one line: $errors"
  [[ $errors == "quillo: "*"$work/custom/data/wavfiles"* ]] || fail "unclear: $errors"
  [ "$(head -n1 "$work/stub.log")" = "$work/custom/data" ] || fail "program not started"
  [ ! -e "$work/custom/data/wavfiles" ] || fail "a sounds folder was made"
  rm -rf "$readable"
}

case_make_clean_leaves_the_data_folder_alone() {
  make_used_folder "$work/home/.local/share/quillo"
  make_used_folder "$work/custom/data"
  local before_default before_custom
  before_default=$(snapshot "$work/home/.local/share/quillo")
  before_custom=$(snapshot "$work/custom/data")
  mkdir -p "$work/scratch-build/ui"
  env -i PATH="$PATH" HOME="$work/home" QUILLO_HOME="$work/custom/data" \
    make -s -C "$source_dir" clean BUILD_DIR="$work/scratch-build" >/dev/null ||
    fail "make clean failed"
  [ ! -e "$work/scratch-build" ] || fail "make clean left the build folder"
  [ "$(snapshot "$work/home/.local/share/quillo")" = "$before_default" ] ||
    fail "the default data folder changed"
  [ "$(snapshot "$work/custom/data")" = "$before_custom" ] || fail "the QUILLO_HOME folder changed"
}

case_no_display_is_one_clear_line() {
  local errors status
  errors=$(env -i PATH="$PATH" HOME="$work/home" QUILLO_PROGRAM="$stub" QUILLO_SHARE="$share" \
    STUB_LOG="$work/stub.log" bash "$launcher" 2>&1 >/dev/null)
  status=$?
  [ "$status" -ne 0 ] || fail "exit status 0 without a display"
  [ "$status" -lt 128 ] || fail "ended by a signal ($status)"
  [ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] || fail "not one line: $errors"
  [[ $errors == *xvfb-run* ]] || fail "no hint how to go on: $errors"
  [ ! -e "$work/stub.log" ] || fail "the program was started"
  [ ! -e "$work/home/.local/share/quillo" ] || fail "the data folder was made"
}

# A command runs the companion in the data folder, made the first time, with no display at all;
# it learns the folder the command was typed in, and the window is not started.
case_a_command_goes_to_the_companion_without_display() {
  mkdir -p "$work/typed-here"
  (cd "$work/typed-here" && env -i PATH="$PATH" HOME="$work/home" QUILLO_PROGRAM="$stub" \
    QUILLO_COMPANION="$companion_stub" QUILLO_SHARE="$share" STUB_LOG="$work/stub.log" \
    COMPANION_LOG="$work/companion.log" bash "$launcher" import --dry-run "my file.vcf") ||
    fail "launcher failed"
  [ ! -e "$work/stub.log" ] || fail "the window was started"
  [ "$(sed -n 1p "$work/companion.log")" = "$work/home/.local/share/quillo" ] ||
    fail "companion not started in the data folder"
  [ "$(sed -n 2p "$work/companion.log")" = "import --dry-run my file.vcf" ] ||
    fail "arguments not passed on: $(sed -n 2p "$work/companion.log")"
  [ "$(sed -n 3p "$work/companion.log")" = "$work/typed-here" ] || fail "caller folder not passed on"
  [ -f "$work/home/.local/share/quillo/database/nume.txt" ] || fail "the data folder was not made"
}

# The help and the version are answered by the companion without a data folder, so that they
# work where none can be made.
case_help_and_version_make_no_data_folder() {
  local option
  for option in --help -h --version -v; do
    rm -f "$work/companion.log"
    env -i PATH="$PATH" HOME="$work/home" QUILLO_HOME="$work/custom/data" \
      QUILLO_COMPANION="$companion_stub" QUILLO_SHARE="$share" COMPANION_LOG="$work/companion.log" \
      bash "$launcher" "$option" || fail "$option: launcher failed"
    [ "$(sed -n 2p "$work/companion.log" 2>/dev/null)" = "$option" ] || fail "$option not passed on"
    [ ! -e "$work/custom" ] || fail "$option made the data folder"
  done
}

case_make_run_without_display_is_one_clear_line() {
  local errors status
  errors=$(env -i PATH="$PATH" HOME="$work/home" \
    make -s -C "$source_dir" run BUILD_DIR="$work/scratch-build" 2>&1 >/dev/null)
  status=$?
  [ "$status" -ne 0 ] || fail "exit status 0 without a display"
  [ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] || fail "not one line: $errors"
  [[ $errors == *"xvfb-run ./make run"* ]] || fail "no hint how to go on: $errors"
  [ ! -e "$work/scratch-build" ] || fail "the build started anyway"
}

for case_name in $(declare -F | awk '{print $3}' | grep '^case_'); do
  reset
  "$case_name"
done
[ "$failures" -eq 0 ] && echo "all data folder cases passed"
exit $((failures > 0))

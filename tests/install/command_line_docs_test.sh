#!/usr/bin/env bash
# The manual page and the bash completion say what `quillo --help` says: the manual lists the
# same commands, the same options and the same exit codes (and the launcher's own 1), and the
# completion offers the same commands and long options. The manual must also format without a
# warning from man, as lintian formats it.
# usage: command_line_docs_test.sh MANUAL_PAGE COMPLETION_FILE COMPANION
set -uo pipefail
manual=$(readlink -f "$1")
completion=$(readlink -f "$2")
companion=$3

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

help=$("$companion" --help) || fail "--help failed"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the page: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manual" 2>/dev/null)
[ -n "$page" ] || fail "man shows nothing for $manual"

# The text of one section of the formatted page: from its heading to the next one.
section() {
  awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$page"
}
# Options are words that begin with one or two dashes and a letter, after a blank, a bracket, a
# bar, a comma or a parenthesis ("byte-order" and "xvfb-run" are not options, "-" alone is a file).
options_in() {
  grep -oE '(^|[][[:space:]|,(])--?[a-z][a-z0-9-]*' | sed 's/^[^-]*//' | sort -u
}
# The same sets of words, each on its own line, or a message showing both.
compare() {
  local what=$1 expected=$2 actual=$3
  [ "$expected" = "$actual" ] ||
    fail "$what differ; --help: $(echo $expected); $4: $(echo $actual)"
}

help_commands=$(sed -nE 's/^  quillo ([a-z]+).*/\1/p' <<<"$help" | sort -u)
help_options=$(options_in <<<"$help")
help_codes=$(awk '/^Exit codes:/ { inside = 1; next } inside && /^  [0-9]+ / { print $1 }' <<<"$help" | sort -u)
[ -n "$help_commands" ] && [ -n "$help_options" ] && [ -n "$help_codes" ] ||
  fail "no commands, options or exit codes found in --help: $help"

manual_commands=$(section SYNOPSIS | sed -nE 's/^ +quillo +([a-z]+).*/\1/p' | sort -u)
compare "the commands" "$help_commands" "$manual_commands" "the manual page"
compare "the options" "$help_options" "$(options_in <<<"$page")" "the manual page"
# The launcher itself ends with 1 when the window has no display or the data folder cannot be made.
compare "the exit codes" "$(printf '1\n%s\n' "$help_codes" | sort -u)" \
  "$(section 'EXIT STATUS' | sed -nE 's/^ +([0-9]+)( .*)?$/\1/p' | sort -u)" "the manual page"

# What Tab offers after `quillo ` and after each command's `--`.
offered() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion >/dev/null 2>&1
    source "$1"
    shift
    COMP_WORDS=(quillo "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _quillo quillo "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' offered "$completion" "$@"
}
compare "the commands" "$help_commands" "$(offered "" | sort -u)" "the completion"
completion_options=$({
  offered --
  for command in $help_commands; do offered "$command" --; done
} | sort -u)
compare "the long options" "$(grep -- '^--' <<<"$help_options")" "$completion_options" "the completion"

exit $((failures > 0))

#!/usr/bin/env bash
# The bash completion of quillo, loaded as bash-completion loads it: each case is a command line
# typed up to the cursor, and the words Tab offers there, in any order. Lines end where the
# cursor is; a line ending in a blank completes a new word.
# usage: completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(readlink -f "$1")
helpers=/usr/share/bash-completion/bash_completion
[ -r "$helpers" ] || {
  echo "FAIL: $helpers is missing (the package bash-completion)"
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/files/sub"
touch "$work/files/persoane.vcf" "$work/files/persoane.csv"

cases=(
  # name | line | offered
  "a_command_by_its_start|quillo exp|export"
  "every_command|quillo |check export import sync"
  "the_general_options|quillo --|--help --version"
  "export_options|quillo export --|--format --vcard --output --help"
  "import_options_by_their_start|quillo import --allow|--allow-duplicates --allow-empty-names"
  "check_takes_the_options_of_import|quillo check --dr|--dry-run"
  "export_formats|quillo export --format |vcard csv"
  "import_formats_include_auto|quillo import --format |auto vcard csv"
  "a_format_after_an_equals_sign|quillo import --format=c|csv"
  "vcard_versions|quillo export --vcard |3.0 4.0"
  "the_command_is_found_after_other_words|quillo export --vcard 4.0 --f|--format"
  "export_takes_no_file_but_its_options|quillo export |--format --vcard -o --output --help"
  "the_output_file|quillo export -o pers|persoane.csv persoane.vcf"
  "the_file_to_import|quillo import --dry-run |persoane.csv persoane.vcf sub/"
  "the_file_to_check|quillo check persoane.v|persoane.vcf"
  "sync_options|quillo sync --|--url --user --password-command --ca-file --dry-run --force-delete --help"
  "the_sync_ca_file|quillo sync --ca-file pers|persoane.csv persoane.vcf"
  "standard_input_among_the_options|quillo import -|- --format --dry-run --truncate --nearest --allow-duplicates --allow-empty-names --help"
)

failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r name line expected <<<"$row"
  # A fresh shell for each case, in the folder of files, with bash-completion's helpers and then
  # the completion file, as bash-completion loads it for the first quillo typed.
  offered=$(cd "$work/files" && LINE="$line" bash --norc --noprofile -c '
    source "$1" >/dev/null 2>&1
    source "$2"
    read -ra COMP_WORDS <<<"$LINE"
    [[ $LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$LINE
    COMP_POINT=${#LINE}
    COMPREPLY=()
    _quillo quillo "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' completion-case "$helpers" "$completion" 2>&1 | sort | tr '\n' ' ')
  want=$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')
  # _filedir marks a folder by its trailing slash only through readline, so compare names alone.
  offered=${offered//\//}
  want=${want//\//}
  if [ "$offered" != "$want" ]; then
    echo "FAIL [$name]: '$line' offered: $offered; expected: $want"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

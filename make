#!/usr/bin/env bash
# The entry for a fresh machine: `./make run`, `./make test`. Where make and the build
# dependencies are installed it only hands over to the real make; otherwise it first installs
# what is missing (through scripts/install-deps.sh, as root or through sudo).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
self=$(readlink -f "${BASH_SOURCE[0]}")

# The first make on PATH that is not this script, so that a PATH holding "." cannot loop.
find_real_make() {
  local dir candidate
  local IFS=:
  for dir in $PATH; do
    candidate=${dir:-.}/make
    if [ -x "$candidate" ] && [ ! -d "$candidate" ] && [ "$(readlink -f "$candidate")" != "$self" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

if ! real_make=$(find_real_make) || ! bash "$top/scripts/install-deps.sh" --check; then
  bash "$top/scripts/install-deps.sh"
  real_make=$(find_real_make) || {
    echo "make: make is still not installed; see the messages above" >&2
    exit 1
  }
fi
cd "$top"
exec "$real_make" "$@"

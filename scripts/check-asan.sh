#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own and runs the whole test suite under them. Any finding stops the test
# that made it, undefined behaviour included. Leaks are reported too, except the ones inside
# the libraries listed in scripts/lsan-suppressions.txt.
#   scripts/check-asan.sh BUILD_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:?usage: check-asan.sh BUILD_DIR}
jobs=${JOBS:-$(nproc)}

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
build_dir=$(cd "$build_dir" && pwd)

# The build runs the test programs to list their tests, so the options hold for it as well.
# A finding aborts the process instead of exiting with the sanitizers' usual code 1: many tests
# run a program or a forked child that is meant to fail and only look at how it ended, and a
# plain exit code could pass there for an input error, while a killed process passes nowhere.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$source_dir/scripts/lsan-suppressions.txt:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
export QUILLO_HOME=$build_dir/test-home

cmake --build "$build_dir" -j "$jobs"
cd "$build_dir"
ctest --output-on-failure -j "$jobs"

#!/bin/sh
# Checks the formatting, then builds and runs the whole test suite twice: a
# plain build, and a build with AddressSanitizer and UndefinedBehaviorSanitizer
# where any report fails. Compiler warnings are errors in both. Then every
# fuzz target runs for 30 seconds.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

"$root/scripts/check-format.sh"

"$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=ON -DWCET_SANITIZE=OFF -DWCET_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"
# The benchmark in its smoke mode: tiny workloads once, so that it keeps
# working; no timing is judged.
"$root/scripts/bench.sh" --smoke --build "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DBUILD_TESTING=ON -DWCET_SANITIZE=ON -DWCET_WERROR=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0 \
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"

# Every fuzz target for 30 seconds on its corpus (clang build in build-fuzz),
# from a fixed seed so that the run is repeatable; any finding fails.
FUZZ_SEED=1 "$root/scripts/fuzz.sh" 30

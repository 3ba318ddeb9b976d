#!/bin/sh
# bench-build.sh DIR TARGET...: builds the benchmarks' TARGETs in DIR, which
# is configured for Release first unless it was configured before (the test
# build, say, is used as it is). The build's output goes to DIR/bench-build.log
# and is shown only when the build fails. BENCH_JOBS sets the parallel jobs
# (6 by default).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DWCET_SANITIZE=OFF >/dev/null
fi
if ! cmake --build "$build" --parallel "${BENCH_JOBS:-6}" --target "$@" >"$build/bench-build.log" 2>&1; then
    cat "$build/bench-build.log" >&2
    exit 1
fi

#!/bin/sh
# fuzz.sh [SECONDS]: builds the libFuzzer targets of fuzz/ with clang (in
# build-fuzz, or FUZZ_BUILD) and runs every target for SECONDS (default 60)
# on all cores (FUZZ_JOBS to use fewer), over its seed corpus, the inputs kept
# in tests/regressions/fixtures and the corpus earlier runs grew. Prints each
# target's executions, coverage and findings; a finding (crash, leak,
# sanitizer report, broken property, timeout, memory exhaustion) is kept in
# build-fuzz/findings/TARGET and makes the script exit with 1. With FUZZ_SEED
# set, each target runs as one process from that seed over the seeds alone,
# the same inputs on every run (the test run does this). FUZZ_MAX_LEN caps the
# input length of every target (else 80,000 bytes for the trace targets, so
# that lines pass the reader's 64,000-byte pieces): shorter inputs run faster.
# FUZZ_TARGETS names the targets to run (by default all, in the order below).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
build=${FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DWCET_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "$jobs" >/dev/null

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
kept="$root/tests/regressions/fixtures"
status=0
printf '%-12s %12s %10s %10s %8s %9s\n' target executions coverage features corpus findings
for target in ${FUZZ_TARGETS:-trace round_trip resources naming layout}; do
    case $target in
    trace | round_trip | layout)
        seeds="$root/fuzz/corpus/traces $kept/trace $kept/round_trip"
        dict=traces.dict
        # Lines up to and beyond the reader's 64,000-byte pieces.
        max_len=80000
        ;;
    resources)
        seeds="$root/fuzz/corpus/resources $root/examples $kept/resources"
        dict=resources.dict
        max_len=16384
        ;;
    naming)
        seeds="$root/fuzz/corpus/namings $kept/naming"
        dict=namings.dict
        max_len=4096
        ;;
    esac
    max_len=${FUZZ_MAX_LEN:-$max_len}
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$findings" "$build/logs"
    rm -f "$findings"/*
    for dir in $seeds; do mkdir -p "$dir"; done
    if [ -n "${FUZZ_SEED:-}" ]; then
        # One process from a fixed seed over the seeds alone: the same inputs
        # in the same order on every run, so a test run cannot fail by chance.
        mode="-seed=$FUZZ_SEED"
        rm -rf "$corpus" && mkdir -p "$corpus"
    else
        mode="-fork=$jobs -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1"
    fi
    # libFuzzer counts a feature as rare until it has been seen 255 times,
    # and looks every feature of every input up in the list of rare ones:
    # the trace targets reach tens of thousands of features, and that
    # look-up took two fifths of their time. Rare below 32 keeps the list short.
    # shellcheck disable=SC2086
    "$build/fuzz/fuzz_$target" $mode -entropic_feature_frequency_threshold=32 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$root/fuzz/$dict" -artifact_prefix="$findings/" "$corpus" $seeds >"$log" 2>&1 || true
    # The last status line: "#N: cov: ..." when forked, "#N<TAB>DONE cov: ..." otherwise.
    stats=$(grep -a -E '^#[0-9]+[^c]*cov:' "$log" | tail -n 1)
    found=$(find "$findings" -type f | wc -l)
    echo "$stats" | sed -E 's/^#([0-9]+)[^c]*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 \2 \3 \4/' |
        { read -r execs cov ft corp || true
          printf '%-12s %12s %10s %10s %8s %9s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$found"; }
    if [ "$found" -gt 0 ]; then
        status=1
        find "$findings" -type f | sed 's/^/    /'
    fi
done
if [ "$status" -ne 0 ]; then
    echo "Findings: replay one with build-fuzz/fuzz/fuzz_TARGET FILE; once mended, keep it as tests/regressions/fixtures/TARGET/NAME (with NAME.reports)." >&2
fi
exit $status

#!/bin/sh
# bench-render.sh [--messages N] [--runs N] [--build DIR]
#
# The drawing benchmark. Builds the project in Release (in build-release, or
# in DIR as it is configured), generates a trace of about N messages (100,000
# by default) with tdf-tracegen, then runs `tdf check` and `tdf render` to SVG
# (1,000 rows a page; on its default threads, and on one) on it side by side,
# RUNS times (3 by default), and
# prints the best time, the processor time of that run (all threads) and
# peak memory of each, the time drawing adds to reading, the ratio to check,
# and the SVG's size per message. It prints figures only; it judges nothing.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"
messages=100000
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
    --messages) messages=$2; shift ;;
    --runs) runs=$2; shift ;;
    --build) build=$2; shift ;;
    *) echo "usage: $0 [--messages N] [--runs N] [--build DIR]" >&2
       exit 2 ;;
    esac
    shift
done
"$root/scripts/bench-build.sh" "$build" tdf-tool tdf-tracegen tdf-runcmd
tdf="$build/tools/tdf"
bin="$build/bench"
config="$root/examples/uml.tcf"
data="$build/bench-data"
mkdir -p "$data"

# The generator's plain shape makes about 0.356 messages a record.
records=$(awk -v m="$messages" 'BEGIN { printf "%d", m / 0.356 }')
trace="$data/render-$messages.tdf"
if [ ! -f "$trace" ] || [ "$bin/tdf-tracegen" -nt "$trace" ]; then
    "$bin/tdf-tracegen" --records "$records" -o "$trace"
fi
cat "$trace" >/dev/null # read once, so every run finds it in the page cache
drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT

# best COMMAND...: the best "SECONDS KIB CPU_SECONDS" of RUNS runs.
best()
{
    run=1
    result=""
    while [ "$run" -le "$runs" ]; do
        rm -f "$drawn"/*
        measured=$("$bin/tdf-runcmd" /dev/null "$@" 2>/dev/null)
        status=$(echo "$measured" | awk '{ print $3 }')
        [ "$status" = 0 ] || { echo "bench-render: a run failed with status $status" >&2; exit 1; }
        result=$(printf '%s\n%s\n' "$result" "$measured" | awk 'NF && (!b || $1 < b) { b = $1; k = $2; c = $NF } END { print b, k, c }')
        run=$((run + 1))
    done
    echo "$result"
}

check=$(best "$tdf" check -c "$config" "$trace")
render=$(best "$tdf" render -c "$config" -o "$drawn/trace.svg" "$trace")
single=$(best "$tdf" render --jobs 1 -c "$config" -o "$drawn/trace.svg" "$trace")
count=$("$tdf" stats -c "$config" "$trace" | awk '$1 == "message:" { print $2 }')
pages=$(ls "$drawn" | wc -l)
bytes=$(cat "$drawn"/*.svg | wc -c)
echo "$check $render $single $count $pages $bytes" | awk '{
    printf "trace: %d messages\n", $10
    printf "%-24s %9s %9s %10s\n", "", "best s", "cpu s", "peak MiB"
    printf "%-24s %9.3f %9.3f %10.1f\n", "tdf check", $1, $3, $2 / 1024
    printf "%-24s %9.3f %9.3f %10.1f\n", "tdf render (SVG)", $4, $6, $5 / 1024
    printf "%-24s %9.3f %9.3f %10.1f\n", "tdf render --jobs 1", $7, $9, $8 / 1024
    printf "layout + SVG (render - check): %.3f s; render / check: %.2f; on one thread: %.2f\n", $4 - $1, $4 / $1, $7 / $1
    printf "SVG: %d pages, %d bytes, %.0f bytes a message\n", $11, $12, $12 / $10
}'

#!/bin/sh
# bench-viewer.sh [--sizes 1e5,1e6] [--build DIR]
#
# The viewer benchmark. Builds tdf and tdf-tracegen in Release (in
# build-release, or in DIR as it is configured), then runs
# tests/viewer/benchmark.js: for each size, a generated trace of that many
# messages is written as an HTML page and opened in headless Chromium, and
# the page's own performance.now() figures are printed (decoding, layout,
# first paint, a pan, a zoom and a whole-trace frame, a search) with the
# page's size, the embedded bytes a message and the most elements drawn at
# once. It prints figures only; it judges nothing.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"
sizes="1e5,1e6"
while [ $# -gt 0 ]; do
    case "$1" in
    --sizes) sizes=$2; shift ;;
    --build) build=$2; shift ;;
    *) echo "usage: $0 [--sizes LIST] [--build DIR]" >&2
       exit 2 ;;
    esac
    shift
done
"$root/scripts/bench-build.sh" "$build" tdf-tool tdf-tracegen
exec node "$root/tests/viewer/benchmark.js" --build "$build" --sizes "$sizes"

#!/bin/sh
# Draws the sample's first trace as the README shows it: docs/sample.png,
# its first 76 objects, made by the tdf command of build/ (built here when it
# is missing).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
tdf="$root/build/tools/tdf"
if [ ! -x "$tdf" ]; then
    "$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=OFF -DWCET_SANITIZE=OFF
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tdf" render -c "$root/examples/uml.tcf" --to 75 -o "$scratch/sample.png" \
    "$root/examples/sample_defs.tdf" "$root/examples/sample.tdf"
# The sample holds two traces: the first one is the picture.
mkdir -p "$root/docs"
cp "$scratch/sample-1.png" "$root/docs/sample.png"

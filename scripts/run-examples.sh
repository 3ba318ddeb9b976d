#!/bin/sh
# Builds the project and runs the main job on the bundled examples.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=OFF
"$root/build/examples/print_styles" "$root/examples/uml.tcf"

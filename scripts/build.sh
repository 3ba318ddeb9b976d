#!/bin/sh
# build.sh DIR [CMAKE OPTIONS...]: configures and builds the project in DIR.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"

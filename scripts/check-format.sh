#!/bin/sh
# Fails, listing the files, when a tracked C++ source differs from what
# clang-format makes of it under the repository's .clang-format.
set -e
cd "$(dirname "$0")/.."
status=0
for f in $(git ls-files '*.cpp' '*.h'); do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        echo "not formatted: $f (run clang-format -i $f)"
        status=1
    fi
done
exit $status

#!/bin/sh
# Builds the project and runs the main job on the bundled examples: the tdf
# command checks the sample trace against the sample configuration,
# summarises it and draws it as SVG, PNG and PDF in build/examples-render/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=OFF -DWCET_SANITIZE=OFF
tdf="$root/build/tools/tdf"
examples="$root/examples"
"$tdf" check -c "$examples/uml.tcf" "$examples/sample_defs.tdf" "$examples/sample.tdf"
"$tdf" stats -c "$examples/uml.tcf" "$examples/sample_defs.tdf" "$examples/sample.tdf"
drawn="$root/build/examples-render"
mkdir -p "$drawn"
# html: the interactive viewer page, to open in any browser.
for format in svg png pdf html; do
    "$tdf" render -c "$examples/uml.tcf" -o "$drawn/sample.$format" "$examples/sample_defs.tdf" "$examples/sample.tdf"
done

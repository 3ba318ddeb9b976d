#!/bin/sh
# Installs every Debian package the build, the examples and the tests need.
# Quick when everything is already there: apt-get runs only for missing packages.
set -e
PACKAGES="
cmake
g++
make
pkg-config
qtbase5-dev
qtbase5-dev-tools
qttools5-dev
qttools5-dev-tools
libgtest-dev
libgmock-dev
libbenchmark-dev
perl
clang
libclang-rt-dev
man-db
dpkg-dev
file
fonts-dejavu-core
libfontconfig-dev
libqt5svg5-dev
poppler-utils
chromium
linux-perf
valgrind
"
# node and npm drive the browser tests: Debian's packages when none is installed.
command -v node >/dev/null 2>&1 || PACKAGES="$PACKAGES nodejs"
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends $missing
fi

# The browser tests' npm packages, exactly as the lock file pins them.
root=$(cd "$(dirname "$0")/.." && pwd)
npm ci --prefix "$root/tests/viewer" --no-audit --no-fund --loglevel=error

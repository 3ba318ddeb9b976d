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
man-db
dpkg-dev
file
fonts-dejavu-core
libqt5svg5-dev
poppler-utils
chromium
"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends $missing
fi

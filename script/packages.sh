#!/bin/sh
# The Debian packages build with their suite, and the installed speller runs.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh dpkg-dev --build-deps
dpkg-buildpackage -us -uc -b
sh script/install.sh "../speller_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture).deb" "../speller-data_$(dpkg-parsechangelog -S Version)_all.deb"
speller texts/short.txt

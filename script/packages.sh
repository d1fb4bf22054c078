#!/bin/sh
# The Debian packages, built with their suite in the parent folder (with
# DEB_BUILD_OPTIONS=nocheck, without it), and the spell checker installed
# and run with the word list it installs.  What the build needs is
# debian/control's Build-Depends.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh dpkg-dev --build-deps
dpkg-buildpackage -us -uc -b
sh script/install.sh "../speller_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture).deb" "../speller-data_$(dpkg-parsechangelog -S Version)_all.deb"
speller texts/short.txt

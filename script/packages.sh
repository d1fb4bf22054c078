#!/bin/sh
# The Debian packages, built with their suite in the parent folder (with
# DEB_BUILD_OPTIONS=nocheck, without it), and the spell checker installed
# and run with the word list it installs.  What the build needs is
# debian/control's Build-Depends.  As root, from the root of a clone, on
# Debian 12.
set -eux
apt-get update
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y dpkg-dev
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get build-dep -y ./
dpkg-buildpackage -us -uc -b
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y "../speller_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture).deb" "../speller-data_$(dpkg-parsechangelog -S Version)_all.deb"
speller texts/short.txt

#!/bin/sh
# The packages of script/packages.sh pass checks/packages.sh, which needs root.
set -eux
cd "$(dirname "$0")/.."
sh script/packages.sh
sh script/install.sh lintian autopkgtest devscripts
sh checks/packages.sh

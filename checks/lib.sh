# shellcheck shell=sh
# What the steps share, in their roots and in .ci/run: the version, the
# packages, their build and their lint.  Sourced from the root
# of a tree: . checks/lib.sh

# The version of the source package, from debian/changelog (MAINTAINING.md,
# CI).
VERSION=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' debian/changelog)
# The binary packages that debian/control builds.
# shellcheck disable=SC2034 # for the scripts that source this
PACKAGES=$(sed -n 's/^Package: //p' debian/control | tr '\n' ' ')

# install_build_deps: what debian/control names for the package build.
install_build_deps() {
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y ./ > /dev/null
}

# build_packages DIR [ARG...]: dpkg-buildpackage with ARGs in a copy of this
# tree's tracked files at DIR/speller-VERSION, its log in DIR/build.log,
# whose tail is shown when the build fails; then the summary of the tests
# the build ran, which it must have run unless DEB_BUILD_OPTIONS holds
# nocheck.
build_packages() {
  dir=$1
  shift
  src=$dir/speller-$VERSION
  rm -rf "$src"
  mkdir -p "$src"
  # A root's copy holds the tracked files alone, and no git to ask.
  if [ -d .git ]; then
    git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$src"
  else
    tar -cf - . | tar -xf - -C "$src"
  fi
  if ! (cd "$src" && dpkg-buildpackage -us -uc -b "$@") > "$dir/build.log" 2>&1; then
    tail -60 "$dir/build.log"
    echo "dpkg-buildpackage failed"
    return 1
  fi
  # Options are separated by white space, as debian/rules reads them.
  case " ${DEB_BUILD_OPTIONS:-} " in
    *[[:space:]]nocheck[[:space:]]*) ;;
    *) test_summary "$dir/build.log" ;;
  esac
}

# test_summary LOG: the line in which ctest sums up the tests of LOG, and
# those it left out; or, failing, a line saying that none ran.
test_summary() {
  if ! grep -qE '^[0-9]+% tests passed' "$1"; then
    echo "no test ran"
    return 1
  fi
  grep -E '^[0-9]+% tests passed|^[[:space:]]+[0-9]+ - .*\((Skipped|Disabled|Not Run)\)$' "$1"
}

# lint CHANGES: lintian on the packages that the .changes file lists.
lint() {
  lintian --pedantic --display-info --fail-on error,warning "$1"
}

#!/bin/sh
# In a pristine root of this machine's architecture, with the cross
# compilers alone: the programs and
# the library built for armhf and mips64el with the flags that
# dpkg-buildflags gives the package, free of compiler warnings, then the
# ELF checks of what they install.  Nothing runs them.
set -eu

# buildflag VAR: the package's hardened flag VAR for the architecture $arch.
buildflag() {
  DEB_BUILD_MAINT_OPTIONS=hardening=+all \
    dpkg-architecture -a"$arch" -c dpkg-buildflags --get "$1"
}
# host VAR: what dpkg-architecture says of $arch.
host() {
  dpkg-architecture -a"$arch" -q"$1"
}

mkdir -p /build
for arch in armhf mips64el; do
  echo "== $arch"
  gnu_type=$(host DEB_HOST_GNU_TYPE)
  # As debhelper does for CMake, which reads no CPPFLAGS.
  CFLAGS="$(buildflag CFLAGS) $(buildflag CPPFLAGS)" \
    CXXFLAGS="$(buildflag CXXFLAGS) $(buildflag CPPFLAGS)" \
    LDFLAGS=$(buildflag LDFLAGS) \
    cmake -S . -B "/build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_SYSTEM_NAME=Linux \
    -DCMAKE_SYSTEM_PROCESSOR="$(host DEB_HOST_GNU_CPU)" \
    -DCMAKE_C_COMPILER="$gnu_type-gcc" -DCMAKE_CXX_COMPILER="$gnu_type-g++" \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_LIBDIR="lib/$(host DEB_HOST_MULTIARCH)" \
    -DBUILD_TESTING=OFF > "/build/$arch.log"
  cmake --build "/build/$arch" >> "/build/$arch.log"
  if grep -i warning "/build/$arch.log"; then
    exit 1
  fi
  DESTDIR=/build/$arch-root cmake --install "/build/$arch" > /dev/null
  readelf -h "/build/$arch-root/usr/bin/speller" | grep Machine
  # The host's objdump cannot read these: the stack clash check says
  # unknown, which hardening-check does not count as a failure, and its
  # complaint goes to a log of its own.
  sh checks/elf-checks.sh "/build/$arch-root" 2> "/build/$arch-objdump.log"
done

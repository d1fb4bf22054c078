#!/bin/sh
# In a pristine root of this machine's architecture, with the cross
# compilers alone: the programs and
# the library built for armhf and mips64el with the flags that
# dpkg-buildflags gives the package, free of compiler warnings, then the
# class, byte order and machine of what they install, and its ELF checks.
# Nothing runs them.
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
  # What readelf -h says of each ELF header built for $arch: class, byte
  # order and machine.
  case $arch in
    armhf) want="ELF32,little endian,ARM" ;;
    mips64el) want="ELF64,little endian,MIPS R3000" ;;
  esac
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
  lib=/build/$arch-root/usr/lib/$(host DEB_HOST_MULTIARCH)
  # The static library holds an ELF header for each of its objects.
  for f in "/build/$arch-root/usr/bin/speller" \
    "/build/$arch-root/usr/bin/stairgen" "$lib/libvorel.so.1" "$lib/libvorel.a"; do
    got=$(readelf -h "$f" | awk -F': *' '
      /^ *Class:/ { class = $2 }
      /^ *Data:/ { sub(/.*, /, "", $2); data = $2 }
      /^ *Machine:/ { print class "," data "," $2 }' | sort -u)
    if [ "$got" != "$want" ]; then
      echo "$f is ${got:-no ELF file}, where $arch wants $want"
      exit 1
    fi
  done
  echo "speller, stairgen, libvorel: $want"
  # hardening-check disassembles with the objdump of its PATH, whose
  # complaints it prints: the host's cannot read these, $arch's own can.
  mkdir -p "/build/$arch-bin"
  ln -sf "$(command -v "$gnu_type-objdump")" "/build/$arch-bin/objdump"
  PATH=/build/$arch-bin:$PATH sh test/elf_checks.sh "/build/$arch-root"
done

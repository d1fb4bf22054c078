#!/bin/sh
# The programs and the library cross-built for each architecture named,
# with the flags that dpkg-buildflags gives the package, free of compiler
# warnings, then the class, byte order and machine of what they install,
# and its ELF checks.  Nothing runs them.  Run by script/cross.sh, which
# installs the cross compilers; --list names the architectures it knows.
#   sh checks/cross.sh ARCH... | --list
set -eu
cd "$(dirname "$0")/.."
# What readelf -h says of each ELF header built for an architecture:
# class, byte order and machine.  mips64el installs the untimed speller as
# speller, so that some build makes that install.
known="armhf ELF32,little endian,ARM
mips64el ELF64,little endian,MIPS R3000"
if [ "${1:-}" = --list ]; then
  printf '%s\n' "$known" | cut -d' ' -f1
  exit 0
fi
# The package's hardening, as debian/rules asks for it.
hardening=$(sed -n 's/^export DEB_BUILD_MAINT_OPTIONS = //p' debian/rules)
if [ -z "$hardening" ]; then
  echo "debian/rules exports no DEB_BUILD_MAINT_OPTIONS"
  exit 1
fi

# buildflag VAR: the package's hardened flag VAR for the architecture $arch.
buildflag() {
  DEB_BUILD_MAINT_OPTIONS=$hardening \
    dpkg-architecture -a"$arch" -c dpkg-buildflags --get "$1"
}
# host VAR: what dpkg-architecture says of $arch.
host() {
  dpkg-architecture -a"$arch" -q"$1"
}

build=$(pwd)/build-cross
mkdir -p "$build"
for arch in "$@"; do
  echo "== $arch"
  gnu_type=$(host DEB_HOST_GNU_TYPE)
  want=$(printf '%s\n' "$known" | sed -n "s/^$arch //p")
  if [ -z "$want" ]; then
    echo "what readelf says of $arch is not known here"
    exit 1
  fi
  timing=ON
  [ "$arch" != mips64el ] || timing=OFF
  # As debhelper does for CMake, which reads no CPPFLAGS.
  if ! CFLAGS="$(buildflag CFLAGS) $(buildflag CPPFLAGS)" \
    CXXFLAGS="$(buildflag CXXFLAGS) $(buildflag CPPFLAGS)" \
    LDFLAGS=$(buildflag LDFLAGS) \
    cmake -S . -B "$build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_SYSTEM_NAME=Linux \
    -DCMAKE_SYSTEM_PROCESSOR="$(host DEB_HOST_GNU_CPU)" \
    -DCMAKE_C_COMPILER="$gnu_type-gcc" -DCMAKE_CXX_COMPILER="$gnu_type-g++" \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_LIBDIR="lib/$(host DEB_HOST_MULTIARCH)" \
    -DBUILD_TESTING=OFF -DSPELLER_TIMING=$timing > "$build/$arch.log" 2>&1 ||
    ! cmake --build "$build/$arch" >> "$build/$arch.log" 2>&1; then
    tail -n 40 "$build/$arch.log"
    exit 1
  fi
  if grep -i warning "$build/$arch.log"; then
    exit 1
  fi
  DESTDIR=$build/$arch-root cmake --install "$build/$arch" > /dev/null
  lib=$build/$arch-root/usr/lib/$(host DEB_HOST_MULTIARCH)
  # The static library holds an ELF header for each of its objects.
  for f in "$build/$arch-root/usr/bin/speller" \
    "$build/$arch-root/usr/bin/stairgen" "$lib"/libvorel.so.* "$lib/libvorel.a"; do
    got=$(readelf -h "$f" | awk -F': *' '
      /^ *Class:/ { class = $2 }
      /^ *Data:/ { sub(/.*, /, "", $2); data = $2 }
      /^ *Machine:/ { print class "," data "," $2 }' | sort -u)
    if [ "$got" != "$want" ]; then
      echo "$f is ${got:-no ELF file}, where $arch wants $want"
      exit 1
    fi
  done
  # Only the timed speller holds its summary's "TIME IN" lines.
  kind=OFF
  ! grep -q "TIME IN" "$build/$arch-root/usr/bin/speller" || kind=ON
  if [ "$kind" != "$timing" ]; then
    echo "the speller installed for $arch has timing $kind, not $timing"
    exit 1
  fi
  echo "speller (timing $timing), stairgen, libvorel: $want"
  # hardening-check disassembles with the objdump of its PATH, whose
  # complaints it prints: the host's cannot read these, $arch's own can.
  mkdir -p "$build/$arch-bin"
  ln -sf "$(command -v "$gnu_type-objdump")" "$build/$arch-bin/objdump"
  PATH=$build/$arch-bin:$PATH sh checks/elf_checks.sh "$build/$arch-root"
done

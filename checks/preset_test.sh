#!/bin/sh
# cmake/preset.cmake and cmake/binary_dir.cmake read a field of a preset
# as CMake takes it through the presets it inherits, on a presets file
# made for each way a field is found.
#   preset_test.sh SOURCE_DIR CMAKE
set -u
source=$1 cmake=$2
status=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat > "$scratch/presets.json" <<'END'
{
  "version": 6,
  "configurePresets": [
    {"name": "base", "binaryDir": "${sourceDir}/base"},
    {"name": "other", "binaryDir": "${sourceDir}/other"},
    {"name": "child", "inherits": "base"},
    {"name": "both", "inherits": ["other", "base"]},
    {"name": "grand", "inherits": ["child", "other"]},
    {"name": "bare"},
    {"name": "macro", "binaryDir": "$env{HOME}/build"}
  ],
  "testPresets": [
    {"name": "t_base", "environment": {"A": "base", "B": "b", "C": "c"}},
    {"name": "t_child", "inherits": "t_base",
     "environment": {"A": "own", "C": null}}
  ]
}
END

# is WANT SCRIPT PRESET [KIND FIELD]: the script prints WANT, its lines
# joined by |, or fails where WANT is "fails".
is() {
  want=$1 script=$2 preset=$3
  shift 3
  set -- -DPRESETS="$scratch/presets.json" -DPRESET="$preset" \
    ${1:+-DKIND="$1"} ${2:+-DFIELD="$2"}
  if got=$("$cmake" "$@" -P "$source/cmake/$script" 2> "$scratch/err" |
    paste -sd '|') && ! grep -q 'CMake Error' "$scratch/err"; then
    :
  else
    got=fails
  fi
  if [ "$got" != "$want" ]; then
    echo "$script of $preset: got '$got', not '$want'"
    cat "$scratch/err"
    status=1
  fi
}
top=$(cd "$source" && pwd)
# Its own field, with ${sourceDir} in place.
is "$top/base" preset.cmake base
# A field it lacks, from the preset named as its parent.
is "$top/base" preset.cmake child
# Of two parents, the earlier.
is "$top/other" preset.cmake both
# The earlier parent's own parents before the later parent.
is "$top/base" preset.cmake grand
# A field that no preset gives prints nothing.
is "" preset.cmake bare
# A macro that the script does not expand is refused, not printed.
is fails preset.cmake macro
# A preset that the file lacks.
is fails preset.cmake nowhere
# A map is its own entries, then its parent's, less those set to null.
is "A=own|B=b" preset.cmake t_child testPresets environment
# binary_dir.cmake answers as preset.cmake does, and fails where there is
# no folder to give.
is "$top/base" binary_dir.cmake grand
is fails binary_dir.cmake bare
exit $status

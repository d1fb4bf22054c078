#!/bin/sh
# In a pristine root, what a row of .ci/run runs there: its items in turn,
# each shown as it runs, as the table of .ci/run describes them.
#   sh checks/in-root/row.sh ITEMS
set -eu
rest=$1
while [ -n "$rest" ]; do
  item=${rest%%;*}
  case $rest in
    *";"*) rest=${rest#*;} ;;
    *) rest= ;;
  esac
  # The table's commands hold no quotes: split at spaces, unglobbed.
  set -f
  # shellcheck disable=SC2086
  set -- $item
  set +f
  [ $# -gt 0 ] || continue
  if [ "$1" = list ]; then
    sh checks/readme.sh "$2" > "/tmp/list-$2"
    if [ $# -gt 2 ]; then
      sed -i "\$s/\$/ ${3#+}/" "/tmp/list-$2"
    fi
    echo "== list $2${3:+ with ${3#+}}"
    sh -ex "/tmp/list-$2"
  else
    echo "== $*"
    "$@"
  fi
done

#!/bin/sh
# Runs of the programs under valgrind memcheck, down every path that a run
# of speller can end by: any memory error and any block left allocated at
# exit, of whatever kind but for what a failed load may leave reachable,
# fails, and in the paths that hold for any dictionary so does any
# descriptor left open, which the fault library reports.  The word list
# testing/speller/edge_buckets puts words in the first and the last bucket of the
# project's table, in chains of two, so that a release which misses either
# leaks.
#   valgrind_runs.sh ROOT FAULT_LIBRARY any SPELLER SPELLER_TIMING_OFF
#   valgrind_runs.sh ROOT FAULT_LIBRARY shipped SPELLER SPELLER_TIMING_OFF \
#       FAILING_UNLOAD FAILING_UNLOAD_TIMING_OFF STAIRGEN
# "any" takes the paths that hold for any dictionary; "shipped" adds those
# that need the project's own: an allocation of its load failing, the build
# whose unload fails, and stairgen.  The long list of the runs is
# dictionaries/large, or, for the programs whose file names VALGRIND_SLOW
# lists, the list that VALGRIND_LONG_LIST names, which the judge of a
# dictionary of one's own makes shorter for a slow load.
set -u
root=$1 fault_library=$2 kind=$3
case $kind in
  any | shipped) ;;
  *)
    echo "valgrind_runs.sh: no kind $kind, but any or shipped"
    exit 2
    ;;
esac
timing_on=$4 timing_off=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: > "$scratch/empty"
mkfifo "$scratch/fifo"
status=0
leaks=all
input=/dev/null
output=$scratch/out

# check NAME EXPECTED_STATUS COMMAND...: the command's standard input comes
# from $input and its standard output goes to $output, opened for reading
# and writing, so that a FIFO opens without a reader; $scratch/out starts
# empty.  The blocks left at exit that fail are those of $leaks.
check() {
  name=$1 expected=$2
  shift 2
  [ "$output" != "$scratch/out" ] || : > "$scratch/out"
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --soname-synonyms=somalloc=nouserintercepts \
    --show-leak-kinds=all --errors-for-leak-kinds="$leaks" "$@" \
    < "$input" 1<> "$output" 2> "$scratch/err"
  got=$?
  if [ "$got" != "$expected" ] || [ -s "$scratch/err" ]; then
    # The judge reads this line (judge/rules.py and judge/reports.py).
    echo "$name: exit status $got, expected $expected"
    cat "$scratch/err"
    status=1
  fi
}

# expect_out NAME TEXT: what the last check wrote to $scratch/out is TEXT.
expect_out() {
  if [ "$(cat "$scratch/out")" != "$2" ]; then
    echo "$1: printed something else than $2:"
    cat "$scratch/out"
    status=1
  fi
}

# The runs work in a scratch folder, so that a dictionary that writes a file
# writes none in the tree.
mkdir "$scratch/run" && cd "$scratch/run" || exit 1
# The fault library reports the descriptors a run left open; it leaves
# valgrind's launcher alone.
export LD_PRELOAD="$fault_library"
for speller in "$timing_on" "$timing_off"; do
  export FAULT_ONLY_IN="${speller##*/}"
  long_list=$root/dictionaries/large
  case " ${VALGRIND_SLOW:-} " in
    *" ${speller##*/} "*) long_list=$VALGRIND_LONG_LIST ;;
  esac
  check "$speller: the short text with words in the first and last buckets" 0 "$speller" "$root/testing/speller/edge_buckets" "$root/texts/short.txt"
  check "$speller: the short text with an empty dictionary" 0 "$speller" "$scratch/empty" "$root/texts/short.txt"
  # A release that misses what only a long list makes, such as a table
  # grown past its first size, leaks here alone.
  check "$speller: the short text with the large list" 0 "$speller" "$long_list" "$root/texts/short.txt"
  check "$speller: no argument" 1 "$speller"
  # A failed load may leave what it stored until the exit, still reachable.
  leaks=definite,indirect,possible
  check "$speller: a dictionary that cannot be opened" 1 "$speller" "$scratch/absent" "$root/texts/short.txt"
  check "$speller: a dictionary that cannot be read" 1 "$speller" "$scratch" "$root/texts/short.txt"
  expect_out "$speller: a dictionary that cannot be read" "Could not load $scratch."
  leaks=all
  check "$speller: a text that cannot be opened" 1 "$speller" "$root/testing/speller/edge_buckets" "$scratch/absent"
  check "$speller: a text that cannot be read" 1 "$speller" "$root/testing/speller/edge_buckets" "$scratch"
  cp "$root/texts/short.txt" "$scratch/text"
  output=$scratch/text
  check "$speller: a text that is its own output" 1 "$speller" "$root/testing/speller/edge_buckets" "$scratch/text"
  output=$scratch/fifo
  check "$speller: a dictionary that is its own output" 1 "$speller" "$scratch/fifo" "$root/texts/short.txt"
  output=/dev/full
  check "$speller: output lost" 1 "$speller" "$root/testing/speller/edge_buckets" "$root/texts/kjv.txt"
  output=$scratch/out
done
unset FAULT_ONLY_IN LD_PRELOAD
[ "$kind" = shipped ] || exit $status
failing_on=$6 failing_off=$7 stairgen=$8

# The first entry's allocation fails, the second of the run after the list's
# stream: load unlocks and closes the stream inside the C library, where the
# sanitizers cannot see.  The fault library's malloc stands in front of the
# C library's, which valgrind replaces.
printf 'cat\ndog\n' > "$scratch/dict"
for speller in "$timing_on" "$timing_off"; do
  (
    export LD_PRELOAD="$fault_library" FAULT_ONLY_IN="${speller##*/}" \
      FAULT_MALLOC_AT=2
    leaks=definite,indirect,possible
    check "$speller: an allocation of the load failing" 1 "$speller" "$scratch/dict" "$root/texts/short.txt"
    expect_out "$speller: an allocation of the load failing" "Could not load $scratch/dict."
    exit $status
  ) || status=1
done
# The failing-unload dictionary stores no word of the list it is given, so
# its unload, which fails, leaves nothing allocated.
for speller in "$failing_on" "$failing_off"; do
  check "$speller: unload failing" 1 "$speller" "$scratch/dict" "$root/texts/short.txt"
done
printf '12\n' > "$scratch/height"
input=$scratch/height
check "stairgen of height 12" 0 "$stairgen"
input=$scratch/empty
check "stairgen at the end of input" 0 "$stairgen"
exit $status

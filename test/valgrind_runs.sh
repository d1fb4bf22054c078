#!/bin/sh
# Full runs of both programs, speller with its timing report and without
# it, under valgrind memcheck: any memory error, and
# any block left allocated at exit, of whatever kind, fails.  The word list
# speller/edge_buckets puts words in the first and the last bucket of the
# table, in chains of two, so that a release which misses either leaks.
#   valgrind_runs.sh SPELLER SPELLER_TIMING_OFF STAIRGEN SOURCE_DIR FAULT_LIBRARY
set -u
timing_on=$1 timing_off=$2 stairgen=$3 root=$4 fault_library=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: > "$scratch/empty"
status=0
leaks=all

# check NAME EXPECTED_STATUS COMMAND...: the command's standard input comes
# from $input; the blocks left at exit that fail are those of $leaks.
check() {
  name=$1 expected=$2
  shift 2
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --soname-synonyms=somalloc=nouserintercepts \
    --show-leak-kinds=all --errors-for-leak-kinds="$leaks" "$@" \
    < "$input" > "$scratch/out" 2> "$scratch/err"
  got=$?
  if [ "$got" != "$expected" ] || [ -s "$scratch/err" ]; then
    echo "$name: exit status $got, expected $expected"
    cat "$scratch/err"
    status=1
  fi
}

input=/dev/null
cd "$root" || exit 1
for speller in "$timing_on" "$timing_off"; do
  check "$speller: the short text with words in the first and last buckets" 0 "$speller" speller/edge_buckets texts/short.txt
  check "$speller: the short text with an empty dictionary" 0 "$speller" "$scratch/empty" texts/short.txt
  check "$speller: a text that cannot be opened" 1 "$speller" dictionaries/small "$scratch/absent"
  check "$speller: a text that cannot be read" 1 "$speller" dictionaries/small "$scratch"
done

# The first entry's allocation fails, the second of the run after the list's
# stream: load unlocks and closes the stream inside the C library, where the
# sanitizers cannot see.  The fault library's malloc stands in front of the
# C library's, which valgrind replaces, and leaves valgrind's launcher alone.
# Entries that a failed load stored stay in the table until the exit.
printf 'cat\ndog\n' > "$scratch/dict"
for speller in "$timing_on" "$timing_off"; do
  (
    export LD_PRELOAD="$fault_library" FAULT_ONLY_IN="${speller##*/}" \
      FAULT_MALLOC_AT=2
    leaks=definite,indirect,possible
    check "$speller: an allocation of the load failing" 1 "$speller" "$scratch/dict" texts/short.txt
    if [ "$(cat "$scratch/out")" != "Could not load $scratch/dict." ]; then
      echo "$speller: an allocation of the load failing: not the load's failure"
      cat "$scratch/out"
      status=1
    fi
    exit $status
  ) || status=1
done
printf '12\n' > "$scratch/height"
input=$scratch/height
check "stairgen of height 12" 0 "$stairgen"
input=$scratch/empty
check "stairgen at the end of input" 0 "$stairgen"
exit $status

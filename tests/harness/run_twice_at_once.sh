#!/bin/sh
# Runs the script harness on one script twice at once, on one build, from a
# folder of its own, and again for ROUNDS rounds: both runs of every round
# must pass, and no run may leave a file in the folder it was started from
# (screenshots with a relative name go to the run's own output folder).
# usage: run_twice_at_once.sh CMAKE EXE SCRIPT RUNS HARNESS ROUNDS
set -u
cmake=$1 exe=$2 script=$3 runs=$4 harness=$5 rounds=$6
name=$(basename "$script" .script)
here=$(mktemp -d "${TMPDIR:-/tmp}/harness-twice.XXXXXX") || exit 1
trap 'rm -rf "$here"' EXIT
cd "$here" || exit 1
round=1
while [ "$round" -le "$rounds" ]; do
  "$cmake" -DEXE="$exe" -DSCRIPT="$script" -DRUNS="$runs" -DNAME="$name" -P "$harness" >first.log 2>&1 &
  first=$!
  "$cmake" -DEXE="$exe" -DSCRIPT="$script" -DRUNS="$runs" -DNAME="$name" -P "$harness" >second.log 2>&1 &
  second=$!
  wait "$first"; first_status=$?
  wait "$second"; second_status=$?
  if [ "$first_status" -ne 0 ] || [ "$second_status" -ne 0 ]; then
    echo "round $round: the two runs at once ended with $first_status and $second_status"
    cat first.log second.log
    exit 1
  fi
  left=$(ls | grep -v '^first.log$' | grep -v '^second.log$')
  if [ -n "$left" ]; then
    echo "round $round: the runs left files in the folder they were started from: $left"
    exit 1
  fi
  round=$((round + 1))
done
echo "$rounds rounds of two runs at once passed"

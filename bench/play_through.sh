#!/usr/bin/env bash
# The whole play-through script (tests/scripts/room_play_through.script) on a
# fresh data folder, as the tests run it: prints the median user+sys CPU time
# of RUNS runs beside its target.
# Usage: bench/play_through.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
runs=${2:-7}
target=0.35
work=$(mktemp -d "${ER_BENCH_DIR:-${TMPDIR:-/tmp}}/play-through.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpu=()
for i in $(seq "$runs"); do
  rm -rf "$work/data"
  mkdir -p "$work/data"
  if ! ESCAPE_ROOM_REGION=US /usr/bin/time -o "$work/time" -f "%U %S" "$build/app/escape-room" --headless \
       --data-dir "$work/data" --script "$root/tests/scripts/room_play_through.script" >"$work/out" 2>&1; then
    echo "play_through: the script failed:" >&2
    cat "$work/out" >&2
    exit 1
  fi
  cpu+=("$(awk '{ print $1 + $2 }' "$work/time")")
done
. "$root/bench/median.sh"
m=$(printf '%s\n' "${cpu[@]}" | median)
awk -v m="$m" -v n="$runs" -v t="$target" 'BEGIN {
  printf "play-through script: user+sys CPU %.2f s, median of %d (target <= %.2f s)\n", m, n, t
}'

#!/usr/bin/env bash
# Plays the game in a window inside a virtual display, lets the "Game" scene
# idle, then samples the process SAMPLES times for SECONDS each: the main
# thread's CPU time per frame (the window holds 60 frames a second) and the
# whole process's CPU share, the medians of the samples, then resident
# memory and threads, each beside its target.
# Usage: bench/window_game.sh [BUILD_DIR] [SECONDS] [SAMPLES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
seconds=${2:-2}
samples=${3:-5}
data=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$data" "$work"' EXIT

xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/escape-room" --data-dir "$data" --scene Game &
runner=$!
pid=""
for _ in $(seq 100); do
  pid=$(pgrep -P "$(pgrep -P $runner -n xvfb-run 2>/dev/null || echo $runner)" -x escape-room 2>/dev/null || true)
  [ -z "$pid" ] && pid=$(pgrep -n -x escape-room -P $runner 2>/dev/null || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
if [ -z "$pid" ]; then
  # xvfb-run may start the program through a shell: any descendant will do.
  pid=$(ps -o pid= --ppid "$runner" | xargs -r -n1 pgrep -x escape-room -P | head -1)
fi
[ -n "$pid" ] || { echo "window_game: the game did not start" >&2; kill $runner; exit 1; }
sleep ${ER_SETTLE_SECONDS:-5}  # the title, the scene load, the deferred restores

# Time on a CPU in nanoseconds: of the main thread, of all the threads.
cpu() { cat /proc/$pid/task/$1/schedstat | cut -d' ' -f1; }
all() { local sum=0; for t in /proc/$pid/task/*; do sum=$((sum + $(cut -d' ' -f1 "$t/schedstat"))); done; echo $sum; }
for _ in $(seq "$samples"); do
  main0=$(cpu $pid); all0=$(all); t0=$(date +%s.%N)
  sleep "$seconds"
  main1=$(cpu $pid); all1=$(all); t1=$(date +%s.%N)
  echo "$main0 $main1 $all0 $all1 $t0 $t1" >>"$work/samples"
done
rss=$(awk '/^VmRSS:/ { print $2 }' /proc/$pid/status)
threads=$(awk '/^Threads:/ { print $2 }' /proc/$pid/status)
kill "$pid" 2>/dev/null || true
wait $runner 2>/dev/null || true

# Per sample: main thread ms a frame, main thread % of a core, process %.
awk '{ e = $6 - $5; print ($2 - $1) / 1e6 / (e * 60), ($2 - $1) / 1e7 / e, ($4 - $3) / 1e7 / e }' "$work/samples" >"$work/figures"
. "$root/bench/median.sh"
frame=$(cut -d' ' -f1 "$work/figures" | median)
share=$(cut -d' ' -f2 "$work/figures" | median)
process=$(cut -d' ' -f3 "$work/figures" | median)
awk -v frame="$frame" -v share="$share" -v process="$process" -v n="$samples" -v rss="$rss" -v threads="$threads" 'BEGIN {
  printf "idle \"Game\" window: main thread %.3f ms a frame at 60 fps (target <= 0.2 ms), %.1f%% of a core; process %.1f%% of a core (medians of %d samples)\n",
         frame, share, process, n
  printf "resident memory in \"Game\": %.1f MB (target <= 80 MB), %d threads\n", rss / 1024, threads
}'

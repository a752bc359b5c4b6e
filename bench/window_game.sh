#!/usr/bin/env bash
# Plays the game in a window inside a virtual display, lets the "Game" scene
# idle, then samples the process: the main thread's CPU time per frame (the
# window holds 60 frames a second), the whole process's CPU share, resident
# memory and threads, each beside its target.
# Usage: bench/window_game.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
seconds=${2:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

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
main0=$(cpu $pid); all0=$(all); t0=$(date +%s.%N)
sleep "$seconds"
main1=$(cpu $pid); all1=$(all); t1=$(date +%s.%N)
rss=$(awk '/^VmRSS:/ { print $2 }' /proc/$pid/status)
threads=$(awk '/^Threads:/ { print $2 }' /proc/$pid/status)
kill "$pid" 2>/dev/null || true
wait $runner 2>/dev/null || true

awk -v m0="$main0" -v m1="$main1" -v a0="$all0" -v a1="$all1" -v t0="$t0" -v t1="$t1" \
    -v rss="$rss" -v threads="$threads" 'BEGIN {
  elapsed = t1 - t0
  printf "idle \"Game\" window: main thread %.3f ms a frame at 60 fps (target <= 0.3 ms), %.1f%% of a core; process %.1f%% of a core\n",
         (m1 - m0) / 1e6 / (elapsed * 60), (m1 - m0) / 1e7 / elapsed, (a1 - a0) / 1e7 / elapsed
  printf "resident memory in \"Game\": %.1f MB (target <= 80 MB), %d threads\n", rss / 1024, threads
}'

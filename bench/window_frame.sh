#!/usr/bin/env bash
# Runs the idle window frame benchmark inside a virtual display.
# Usage: bench/window_frame.sh [BUILD_DIR] [benchmark arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
shift || true
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_window_frame" "$@"

#!/usr/bin/env bash
# The headless first start up to the title as a whole process (a fresh data
# folder each time: the program's start, the seeding, the boot and title
# scenes, the quit and exit), beside the floor: the sqlite3 shell importing
# the same rows into the same tables in one transaction, also as a process.
# Prints the median of RUNS starts of each and their ratio beside its target.
# Usage: bench/first_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
runs=${2:-15}
target=3
work=$(mktemp -d "${ER_BENCH_DIR:-${TMPDIR:-/tmp}}/first-start.XXXXXX")
trap 'rm -rf "$work"' EXIT

printf 'frames 3\nexpect-scene TitleScene\nquit\n' >"$work/title.script"
csv="$root/assets/myresources"
cat >"$work/import.sql" <<SQL
BEGIN;
CREATE TABLE ObjectDataSource (id INTEGER PRIMARY KEY, name_jp TEXT, name TEXT, stat TEXT, section_data TEXT,
  action_data TEXT, trigger_data TEXT);
CREATE TABLE ProgressDataSource (id INTEGER PRIMARY KEY, object_name TEXT, clear_stat TEXT, is_hint INTEGER,
  isclear INTEGER, hint_no INTEGER);
CREATE TEMP TABLE objects (name_jp, name, stat, section_data, action_data, trigger_data);
CREATE TEMP TABLE steps (object_name, clear_stat, is_hint, isclear, hint_no);
.import --csv --skip 1 $csv/OBJECTDATA.csv objects
.import --csv --skip 1 $csv/PROGRESS.csv steps
INSERT INTO ObjectDataSource (name_jp, name, stat, section_data, action_data, trigger_data) SELECT * FROM objects;
INSERT INTO ProgressDataSource (object_name, clear_stat, is_hint, isclear, hint_no) SELECT * FROM steps;
COMMIT;
SQL

now() { date +%s%N; }
# Milliseconds of one run of "$@" (its output dropped).
timed() {
  local t0 t1
  t0=$(now)
  "$@" >/dev/null
  t1=$(now)
  echo $(((t1 - t0) / 1000))
}
. "$root/bench/median.sh"

game=()
floor=()
for i in $(seq "$runs"); do
  rm -rf "$work/data" "$work/floor.db"
  game+=("$(timed "$build/app/escape-room" --headless --data-dir "$work/data" --script "$work/title.script")")
  floor+=("$(timed sqlite3 "$work/floor.db" ".read $work/import.sql")")
done
g=$(printf '%s\n' "${game[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
awk -v g="$g" -v f="$f" -v n="$runs" -v t="$target" 'BEGIN {
  printf "headless first start to the title: %.1f ms, sqlite3 shell import: %.1f ms (medians of %d)\n", g / 1000, f / 1000, n
  printf "first start / sqlite3 import = %.2f (target at most %d)\n", g / f, t
}'

#!/bin/sh
# A headless start to the title, as the tests' scripts start the program,
# maps none of the media or network libraries: they are opened when a
# window, a sound, a picture or a request first needs them.
# Usage: headless_libraries.sh PROGRAM WORK_DIR
set -eu
program=$1
work=$2/headless-libraries.$$
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
printf 'frames 3\nexpect-scene TitleScene\nquit\n' >"$work/title.script"
LD_DEBUG=files "$program" --headless --data-dir "$work/data" --script "$work/title.script" >"$work/out" 2>&1 || {
  cat "$work/out"
  exit 1
}
if grep -E 'file=lib(SDL2|curl)[^ ]*' -o "$work/out" | sort -u | grep .; then
  echo "the headless start mapped the libraries above"
  exit 1
fi
grep -q 'ok (3 commands)' "$work/out" || { cat "$work/out"; exit 1; }

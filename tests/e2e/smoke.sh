#!/usr/bin/env bash
# Starts the program in a fresh directory holding the data set and checks
# what it leaves: exit code and standard output.
set -euo pipefail
program=$1 mkdata=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$mkdata" "$dir" >/dev/null
for f in menu.dat menufx.dat graphics.dat bitmaps.dat sound.dat resource.dat \
         data/mnu/splashe.jpg data/mnu/splasha.jpg data/menu/font1.tga data/menu/font2.tga; do
  [ -s "$dir/$f" ] || { echo "missing from the data set: $f"; exit 1; }
done
cd "$dir"
status=0
out=$(timeout 60 "$program" </dev/null) || status=$?
echo "$out"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
grep -q "platform layer is up" <<<"$out"

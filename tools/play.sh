#!/usr/bin/env bash
# Builds the program (Release), makes its data set when it is missing or
# older than the data kit, and starts the program in the game directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/deps/install.sh tools/deps/packages.txt
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build/release -j "$(nproc)" marksplat mkdata
# The program works in its working directory: data, records, log, screenshots.
mkdir -p gamedata
stamp=gamedata/.mkdata-stamp
if [ ! -e "$stamp" ] || [ build/release/bin/mkdata -nt "$stamp" ]; then
  build/release/bin/mkdata gamedata
  touch "$stamp"
fi
cd gamedata
exec "$root/build/release/bin/marksplat" "$@"

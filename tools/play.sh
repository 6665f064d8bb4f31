#!/usr/bin/env bash
# Builds the program (Release), makes its data set when it is missing or
# older than the data kit, and starts the program in the game directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/deps/install.sh tools/deps/packages.txt
# Its own build folder, without tests: playing needs none of the test packages.
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARKSPLAT_TESTS=OFF >/dev/null
ninja -C build/play -j "$(nproc)" marksplat renderer-gl mkdata
# The program works in its working directory: data, records, log, screenshots.
mkdir -p gamedata
stamp=gamedata/.mkdata-stamp
if [ ! -e "$stamp" ] || [ build/play/bin/mkdata -nt "$stamp" ]; then
  build/play/bin/mkdata gamedata
  touch "$stamp"
fi
cd gamedata
exec "$root/build/play/bin/marksplat" "$@"

#!/usr/bin/env bash
# Builds the program (Release) and starts it in the game directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/deps/install.sh tools/deps/packages.txt
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build/release -j "$(nproc)" marksplat
# The program works in its working directory: data, records, log, screenshots.
mkdir -p gamedata
cd gamedata
exec "$root/build/release/bin/marksplat" "$@"

#!/usr/bin/env bash
# Builds and runs every test: a Release build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build, each with its whole CTest suite, then every
# fuzz target briefly (clang + libFuzzer). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${MARKSPLAT_JOBS:-$(nproc)}
fuzz_seconds=${MARKSPLAT_FUZZ_SECONDS:-20}

tools/deps/install.sh tools/deps/packages.txt tools/deps/test-packages.txt

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# Network tests look for sessions on this machine only, never on a real network.
export MARKSPLAT_NET_DISCOVER=127.0.0.1

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  ninja -C "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

echo "== Release build and tests"
build_and_test build/release -DCMAKE_BUILD_TYPE=Release -DMARKSPLAT_BENCH=ON

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
build_and_test build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARKSPLAT_SANITIZE=ON

echo "== clang build, warnings as errors"
cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARKSPLAT_BENCH=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-Werror >/dev/null
ninja -C build/clang -j "$jobs"

echo "== Fuzz targets (${fuzz_seconds}s each, corpora seeded from the data kit)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMARKSPLAT_FUZZ=ON >/dev/null
ninja -C build/fuzz -j "$jobs"
tools/fuzz_seeds.sh "$root/build/fuzz" "$root/build/release/bin"  # the Release tools are quicker
shopt -s nullglob
targets=("$root"/build/fuzz/bin/fuzz_*)
pids=()
fuzz_failed=0
fuzz_jobs=$(( jobs > 1 ? jobs / 2 : 1 ))  # each target may take up to 2 GB
for t in "${targets[@]}"; do
  name=$(basename "$t")
  # Absolute paths: a target may change its working directory.
  corpus="$root/build/fuzz/corpus/$name" log="$root/build/fuzz/$name.log"
  mkdir -p "$corpus"
  # Inputs as long as the longest seed (whole archives), at least libFuzzer's usual.
  max_len=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
  max_len=$(( ${max_len:-0} > 4096 ? max_len : 4096 ))
  ( "$t" -max_total_time="$fuzz_seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 "$corpus" >"$log" 2>&1 \
    && echo "fuzz $name: clean ($(grep -o 'cov: [0-9]*' "$log" | tail -n 1))" \
    || { echo "fuzz $name: FAILED"; tail -n 40 "$log"; exit 1; } ) &
  pids+=($!)
  # Keep the machine's cores busy but not oversubscribed.
  if [ ${#pids[@]} -ge "$fuzz_jobs" ]; then wait "${pids[0]}" || fuzz_failed=1; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p" || fuzz_failed=1; done
[ "$fuzz_failed" -eq 0 ] || { echo "fuzzing found a fault"; exit 1; }
echo "${#targets[@]} fuzz targets ran clean"

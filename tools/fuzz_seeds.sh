#!/usr/bin/env bash
# fuzz_seeds.sh FUZZBUILD [TOOLS]: seeds each fuzz target's corpus
# (FUZZBUILD/corpus/fuzz_<name>) from the data kit's own files: the kit is made
# by mkdata, unpacked by fuzzseed (both from the folder TOOLS, by default
# FUZZBUILD/bin) (loose files, archive entries, the archives,
# the record files and states.rec the tables write), joined by a few pictures
# ImageMagick and netpbm make in the formats the kit does not use (PNG,
# interlaced GIF, PCX, PPM, Sun raster, ILBM). Seeds are named by their
# content, so seeding again adds nothing twice.
set -euo pipefail
build=$(cd "$1" && pwd)
tools=${2:-$build/bin}
work="$build/seeds"
rm -rf "$work"
mkdir -p "$work"
"$tools/mkdata" "$work/kit" >/dev/null
"$tools/fuzzseed" "$work/kit" "$work/out"
files="$work/out/files"

# Pictures in the formats the kit lacks, from two of its textures.
made="$files/made"
mkdir -p "$made"
i=0
for tga in $(find "$files" -iname '*.tga' -size -200k | sort | sed -n 1,2p); do
  i=$((i + 1))
  convert "$tga" "$made/p$i.ppm"
  convert "$made/p$i.ppm" "$made/p$i.png"
  convert "$made/p$i.ppm" -colors 64 "$made/p$i.gif"
  convert "$made/p$i.ppm" -colors 64 -interlace GIF "$made/i$i.gif"
  pamtogif -interlace "$made/p$i.ppm" > "$made/n$i.gif" 2>/dev/null
  convert "$made/p$i.ppm" pcx:"$made/p$i.pcx"
  convert "$made/p$i.ppm" sun:"$made/p$i.ras"
  ppmtoilbm "$made/p$i.ppm" > "$made/p$i.iff" 2>/dev/null
done

# A headless input script of every line kind, and archive key settings of
# the right shape (the key text, a NUL, the ICE block's hex digits).
cat > "$made/script.txt" <<'SCRIPT'
# comment
500 key Escape down
500 text a
600 key Escape up
800 move 320 240
900 button left down
950 button left up
after 2000
6000 grab shot.ppm
7000 quit
SCRIPT
printf '%0138d\0%080d' 0 0 > "$made/keys.txt"
# Small archives the archive target builds from a description (odd first byte).
mkdir -p "$work/out/described"
for n in 1 2 3 4; do
  bytes=""
  for ((k = 0; k < 96; k++)); do
    bytes+=$(printf '\\0%03o' $(( k == 0 ? 2 * n - 1 : (n * 37 + k * 11) % 256 )))
  done
  printf '%b' "$bytes" > "$work/out/described/a$n"
done

# seed TARGET PREFIX FIND-TESTS...: each file the find tests select, after
# PREFIX (a printf format), into the target's corpus.
seed() {
  local corpus="$build/corpus/$1" prefix=$2
  shift 2
  mkdir -p "$corpus"
  find "$work/out" -type f \( "$@" \) -print0 |
    while IFS= read -r -d '' f; do
      { printf "$prefix"; cat "$f"; } > "$corpus/.seed"
      mv "$corpus/.seed" "$corpus/seed-$(sha1sum < "$corpus/.seed" | cut -c1-40)"
    done
}

for codec in bmp:bmp gif:gif jpeg:jpg pcx:pcx png:png ppm:ppm sun_raster:ras tga:tga ilbm:iff; do
  seed "fuzz_codec_${codec%%:*}" '' -iname "*.${codec#*:}"
done
for ext in bmp gif jpg pcx png ppm ras tga iff; do
  seed fuzz_picture_load "$ext\\n" -iname "*.$ext"
done
seed fuzz_archive '\0' -path "$work/out/archives/*"
seed fuzz_archive '' -path "$work/out/described/*"
seed fuzz_wav_file '' -iname '*.wav'
seed fuzz_read_3ds '' -iname '*.3ds'
seed fuzz_pvf '' -iname '*.pvf'
seed fuzz_level_settings '' -iname '*.ldf'
seed fuzz_waypoints '' -iname 'waypoint.dat'
seed fuzz_resource_index '' -iname 'resource.dat'
seed fuzz_record_files '' -path "$work/out/records/*" ! -name 'states.rec'
seed fuzz_states_file '' -name 'states.rec'
seed fuzz_input_script '' -name 'script.txt'
seed fuzz_archive_keys '' -name 'keys.txt'
echo "fuzz corpora seeded: $(find "$build/corpus" -name 'seed-*' | wc -l) seed files"

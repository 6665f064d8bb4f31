// states.rec read from arbitrary bytes: the loaded settings stay in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/input_file.h"
#include "game/records/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile input(data, size, ".rec");
  if (!input.ok()) return 0;
  // The 50 is the same bound that the selected player is checked against below, so valid choices
  // are 0 to 49.
  LoadGameSettingsFrom(input.path(), 50);
  // Written as a negated range test so that NaN, for which both comparisons are false, aborts as
  // well.
  for (float v : {GetDetailLevel(), GetMouseSensitivity(), GetEffectsVolume(), GetMusicVolume()})
    if (!(v >= 0.0f && v <= 1.0f)) std::abort();
  if (GetGameType() < 0 || GetGameType() >= kGameTypeCount) std::abort();
  if (GetSelectedPlayer() < 0 || GetSelectedPlayer() >= 50) std::abort();
  return 0;
}

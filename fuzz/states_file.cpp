// states.rec read from arbitrary bytes: the loaded settings stay in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "game/records/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_states_file_" + std::to_string(getpid()) + ".rec";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  LoadGameSettingsFrom(path.c_str(), 50);
  for (float v : {GetDetailLevel(), GetMouseSensitivity(), GetEffectsVolume(), GetMusicVolume()})
    if (!(v >= 0.0f && v <= 1.0f)) std::abort();
  if (GetGameType() < 0 || GetGameType() >= kGameTypeCount) std::abort();
  if (GetSelectedPlayer() < 0 || GetSelectedPlayer() >= 50) std::abort();
  std::remove(path.c_str());
  return 0;
}

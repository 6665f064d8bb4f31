// level.ldf read from arbitrary bytes: the load always succeeds and a value
// the file does not hold stays at its default.
#include <cstdlib>

#include "fuzz/input_file.h"
#include "game/level/level_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile input(data, size, ".ldf");
  if (!input.ok()) return 0;
  Map map;
  if (map.LoadSettings(input.path()) != 1) std::abort();
  if (size < 232 && map.extra[3] != -1) std::abort();
  if (size < 12 && map.teamSpawns[0].x != 0.0f) std::abort();
  if (map.model || map.scene || map.loaded) std::abort();
  return 0;
}

// Record files (player.rec, weapon.rec, arena.rec, keyboard.rec) read from
// arbitrary bytes: every table loads, sorts and writes back without reading
// past its data.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/input_file.h"
#include "game/records/key_map.h"
#include "game/records/record_table.h"

namespace {

// Every table saves (and syncs) its file at the end.
const std::string& ScratchFile() {
  static const std::string path = FuzzScratch().File("input.rec");
  return path;
}

void WriteInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(ScratchFile().c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

template <class Table>
void Exercise(Table& table) {
  for (int i = -1; i <= RecordCount(table); ++i) table.Get(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = ScratchFile().c_str();
  const QuietStderr quiet;
  WriteInput(data, size);
  {
    PlayerProfileTable players(path);
    Exercise(players);
    for (int i = 0; i < RecordCount(players); ++i) (void)FieldText(players.Get(i)->description).size();
    players.SortByRating();
  }
  WriteInput(data, size);
  {
    WeaponTable weapons(path);
    Exercise(weapons);
    weapons.SortByRating(size & 1);
  }
  WriteInput(data, size);
  {
    ArenaTable arenas(path);
    Exercise(arenas);
    arenas.SortByRating();
  }
  WriteInput(data, size);
  {
    KeyMap keys(path);
    Exercise(keys);
  }
  std::remove(path);
  return 0;
}

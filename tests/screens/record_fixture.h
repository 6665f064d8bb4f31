// Record tables as the screen tests want them, and what the text lines say.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/records/builtin_catalogues.h"
#include "game/records/default_records.h"
#include "game/records/record_tables.h"
#include "menulib/text_line.h"
#include "menulib/text_line_pool.h"

namespace screen_test {

inline PlayerProfile Profile(const char* nickname, bool created, int games = 0, int wins = 0,
                             int losses = 0, int model = 0) {
  PlayerProfile p{};
  SetFieldText(p.nickname, nickname);
  std::string name = std::string("N-") + nickname, motto = std::string("M-") + nickname;
  SetFieldText(p.name, name);
  SetFieldText(p.motto, motto);
  p.userCreated = created ? 1 : 0;
  p.games = games;
  p.wins = wins;
  p.losses = losses;
  p.bodyModel = std::uint8_t(model);
  return p;
}

// The player table starts with `profiles`; every row after them becomes a
// built-in profile rated below them all (a table cannot shrink).
inline void SetPlayers(const std::vector<PlayerProfile>& profiles) {
  PlayerProfileTable& table = GetPlayerProfiles();
  const int rows = std::max<int>(RecordCount(table), int(profiles.size()));
  for (int i = 0; i < rows; ++i)
    table.Set(i, i < int(profiles.size()) ? profiles[std::size_t(i)] : Profile("filler", false, 0, 0, 1000000));
}

// The rifle and arena tables hold the built-in catalogues (rows beyond them
// are left as they are; a fresh test process has none).
inline void SetCatalogues() {
  for (int i = 0; i < kBuiltInWeaponCount; ++i) GetWeaponTable().Set(i, DefaultWeaponRecord(i, 0, 0, 0));
  for (int i = 0; i < kBuiltInArenaCount; ++i) GetArenaTable().Set(i, DefaultArenaRecord(i));
}

// The characters of a line's live letters, in slot order.
inline std::string LineText(const TextLine* line) {
  std::string s;
  if (line == nullptr) return s;
  for (int i = 0; i < line->letterCount; ++i)
    if (line->letters[i].progress != -1.0f) s += char(line->letters[i].character);
  return s;
}

// The texts of the pool's lines in use, joined by '|'.
inline std::string PooledText() {
  std::string s;
  TextLinePool& pool = GetTextLinePool();
  for (int i = 0; i < kPooledTextLines; ++i)
    if (pool.inUse[std::size_t(i)] == 1) s += LineText(pool.lines[std::size_t(i)].get()) + "|";
  return s;
}

}  // namespace screen_test

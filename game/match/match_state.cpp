#include "engine/texture_list.h"
#include "game/match/game.h"

namespace {
std::int32_t g_magazineSize = 0;
}  // namespace

std::int32_t MatchMagazineSize() { return g_magazineSize; }
void SetMatchMagazineSize(std::int32_t size) { g_magazineSize = size; }

TextureList& LevelTextures() {
  static TextureList list;
  return list;
}

TextureList& SkinTextures() {
  static TextureList list;
  return list;
}

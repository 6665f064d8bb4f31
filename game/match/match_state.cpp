#include "engine/texture.h"
#include "engine/texture_list.h"
#include "game/match/game.h"

namespace {
std::int32_t g_magazineSize = 0;

// A process-wide list that deletes the textures it still holds at exit.
struct ExitOwnedTextureList : TextureList {
  ~ExitOwnedTextureList() { DeleteAll(); }
};
}  // namespace

std::int32_t MatchMagazineSize() { return g_magazineSize; }
void SetMatchMagazineSize(std::int32_t size) { g_magazineSize = size; }

TextureList& LevelTextures() {
  static ExitOwnedTextureList list;
  return list;
}

TextureList& SkinTextures() {
  static ExitOwnedTextureList list;
  return list;
}

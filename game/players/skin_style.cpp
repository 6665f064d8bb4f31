/*
 * Finds which skin pictures exist for a body style and records their paths. LoadSkinStyle forwards
 * to Load, which builds a file name for each letter and colour, tries to open it, and fills in the
 * path and presence flag only on success. The caller owns the set from NewSkinStyleSet and gives
 * it back to FreeSkinStyleSet.
 */
#include "game/players/skin_style.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/match/game.h"
#include "game/match/match_log.h"
#include "game/players/bot_setup.h"
#include "host/text1251.h"
#include "platform/lstream.h"

namespace {
constexpr const char* kLetters[kSkinsPerStyle] = {"a", "b", "c", "d", "e", "f"};
// Indexed by the same number that Load casts to SkinColour, so the order must match that enum.
constexpr const char* kColourNames[3] = {"red", "blue", "neut"};
constexpr const char* kColourLogs[3] = {"Red", "Blue", "Neutral"};
// Lengths in Windows-1251 bytes, one per letter; stopping short of the word's end lets other
// endings match too.
constexpr std::size_t kMalePrefix = 4;    // "Мужч"
constexpr std::size_t kFemalePrefix = 6;  // "Женщин"

bool StartsWith(const char* text, const char* word, std::size_t n) {
  return text != nullptr && std::strlen(word) >= n && std::strncmp(text, word, n) == 0;
}

// Copies text into a field of `size` bytes, cut to size - 1.
void CopyField(char* field, std::size_t size, const char* text) {
  std::snprintf(field, size, "%s", text != nullptr ? text : "");
}

bool Opens(const char* path) {
  lstream in(path, lstream::kReadRaw);
  return in.IsOpen() != 0 && in.Fail() == 0;
}
}  // namespace

std::uint8_t& SkinStyleSet::Present(SkinEntry& skin, SkinColour colour) {
  return colour == SkinRed ? skin.redPresent : colour == SkinBlue ? skin.bluePresent : skin.neutralPresent;
}

char* SkinStyleSet::Path(SkinEntry& skin, SkinColour colour) {
  return colour == SkinRed ? skin.redPath : colour == SkinBlue ? skin.bluePath : skin.neutralPath;
}

void SkinStyleSet::Load(int index, Game* game, const char* directory, const char* name) {
  if (index < 0 || index >= count || index >= kSkinStyleCount) return;
  SkinStyle& style = styles[index];
  if (StartsWith(name, W1251("Мужчина"), kMalePrefix)) style.sex = 0;
  if (StartsWith(name, W1251("Женщина"), kFemalePrefix)) style.sex = 1;
  CopyField(style.name, sizeof style.name, name);
  CopyField(style.directory, sizeof style.directory, directory);
  MATCH_LOG(game, "   - Loading Model Skins (in %s)...", style.directory);

  for (int s = 0; s < kSkinsPerStyle; ++s) {
    for (int c = 0; c < 3; ++c) {
      // The directory must bring its own trailing slash: "body/" with s 0 and c 1 gives
      // graphics.dat/body/ablue.jpg.
      const std::string path =
          std::string("graphics.dat/") + style.directory + kLetters[s] + kColourNames[c] + ".jpg";
      MATCH_LOG(game, "%s%s...", W1251("Попытка "), path.c_str());
      // A path too long for the field is skipped, because CopyField would cut it and it would name
      // another file.
      if (path.size() >= std::size_t(kSkinPathSize) || !Opens(path.c_str())) continue;
      // One past the last letter found, not a count of files: with only a and c it is 3, so the
      // presence flags still matter.
      style.skinCount = s + 1;
      MATCH_LOG(game, "sl: %s", path.c_str());
      SkinEntry& skin = style.skins[s];
      CopyField(Path(skin, SkinColour(c)), kSkinPathSize, path.c_str());
      Present(skin, SkinColour(c)) = 1;
      MATCH_LOG(game, "%s[%s] - %s", W1251("Стиль "), kLetters[s], kColourLogs[c]);
    }
  }
  SkinEntry& a = style.skins[0];
  MATCH_LOG(game, "%s", a.neutralPath);
  MATCH_LOG(game, "%s", a.bluePath);
  MATCH_LOG(game, "%s", a.redPath);
}

SkinStyleSet* NewSkinStyleSet() { return new SkinStyleSet; }

void LoadSkinStyle(SkinStyleSet* set, int index, Game* game, const char* directory, const char* name) {
  if (set != nullptr) set->Load(index, game, directory, name);
}

void FreeSkinStyleSet(SkinStyleSet* set) { delete set; }

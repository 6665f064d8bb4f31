// The body styles of a match: for each of the four body models its name,
// directory, sex and which of its skins "a" to "f" exist in the red, blue
// and neutral shirt. The match object loads them at construction from the
// model records of the resource index; players take their skins from their
// own model directories, not from here.
#pragma once
#include <cstdint>

#include "engine/texture_list.h"

class Game;

inline constexpr int kSkinStyleCount = 4;
inline constexpr int kSkinsPerStyle = 6;  // letters "a" to "f"
inline constexpr int kSkinPathSize = 100;
inline constexpr int kStyleDirectorySize = 255;
inline constexpr int kStyleNameSize = 257;

enum SkinColour { SkinRed = 0, SkinBlue = 1, SkinNeutral = 2 };

struct SkinEntry {
  std::uint8_t redPresent = 0;
  std::uint8_t bluePresent = 0;
  std::uint8_t neutralPresent = 0;
  char neutralPath[kSkinPathSize] = {};
  char bluePath[kSkinPathSize] = {};
  char redPath[kSkinPathSize] = {};
};

struct SkinStyle {
  std::int32_t skinCount = 0;  // letter index + 1 of the last skin found
  SkinEntry skins[kSkinsPerStyle];
  std::int32_t sex = 0;  // 0 male, 1 female
  char directory[kStyleDirectorySize] = {};
  char name[kStyleNameSize] = {};
};

class SkinStyleSet {
 public:
  SkinStyleSet() = default;
  SkinStyleSet(const SkinStyleSet&) = delete;
  SkinStyleSet& operator=(const SkinStyleSet&) = delete;

  // Style `index` (0 to count - 1; others are ignored) from a model record:
  // the sex from the name's beginning ("Мужч" male, "Женщин" female), the
  // name and directory, and every "graphics.dat/" + directory + letter +
  // colour + ".jpg" that opens, for letters "a" to "f" and colours "red",
  // "blue", "neut". A path longer than its field is not taken.
  void Load(int index, Game* game, const char* directory, const char* name);

  // The slot's present flag and path of a colour.
  static std::uint8_t& Present(SkinEntry& skin, SkinColour colour);
  static char* Path(SkinEntry& skin, SkinColour colour);

  std::int32_t count = kSkinStyleCount;
  SkinStyle styles[kSkinStyleCount];
  TextureList textures;
};

#include "game/level/level_map.h"

#include <vector>

#include "game/records/small_file.h"
#include "platform/codecs/byte_reader.h"

namespace {

constexpr Vec3 kOrigin(0.0f, 0.0f, 0.0f);

// Reads as many whole points as the file still holds into `points`; false
// when the file ended before the last of them.
bool ReadPoints(ByteReader& in, Vec3* points, int count) {
  for (int i = 0; i < count; ++i) {
    if (in.left() < sizeof(Vec3)) return false;
    in.Bytes(&points[i], sizeof(Vec3));
  }
  return true;
}

}  // namespace

static_assert(sizeof(Vec3) == 12, "points are read as three little-endian floats");
static_assert(sizeof(Map::teamSpawns) + sizeof(Map::ffaSpawns) + sizeof(Map::flagBases) +
                      sizeof(Map::extra) ==
                  kLevelSettingsBytes,
              "level.ldf holds exactly the settings");

Map::Map() {
  for (Vec3& p : ffaSpawns) p = kOrigin;
  for (Vec3& p : teamSpawns) p = kOrigin;
  for (Vec3& p : flagBases) p = kOrigin;
  for (std::int32_t& v : extra) v = -1;
}

int Map::LoadSettings(const char* path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadSmallFile(path, kLevelSettingsBytes, bytes)) return 1;
  ByteReader in(bytes.data(), bytes.size());
  if (!ReadPoints(in, teamSpawns, 8) || !ReadPoints(in, ffaSpawns, 8) ||
      !ReadPoints(in, flagBases, 2))
    return 1;
  for (std::int32_t& v : extra) {
    if (in.left() < 4) break;
    v = std::int32_t(in.Le32());
  }
  return 1;
}

float LightFactor(int n) {
  // 32-bit signed arithmetic that wraps, as the factors were first made.
  const std::int32_t mixed = std::int32_t(std::uint32_t(n) * 84913u + 37171u);
  const std::int32_t k = (mixed >> 5) % 11;
  return float(k * 0.06 + 0.4);
}

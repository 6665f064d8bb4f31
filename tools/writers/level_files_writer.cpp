/*
 * Serialises arena and model data into little-endian records without alignment padding. The
 * encoders are independent of each other and share only PutPoint, which fixes a point at 12 bytes.
 * Counts come from the containers passed in, so their sizes decide the layout.
 */
#include "tools/writers/level_files_writer.h"

namespace writers {
namespace {
void PutPoint(Bytes& out, const Point3& p) {
  PutF32(out, p.x);
  PutF32(out, p.y);
  PutF32(out, p.z);
}
}  // namespace

// The 8 + 8 + 2 points of 12 bytes make 216, and the four integers add 16, which gives the 232
// bytes of kLevelSettingsSize.
Bytes EncodeLevelSettings(const LevelSettings& s) {
  Bytes out;
  for (const Point3& p : s.teamSpawns) PutPoint(out, p);
  for (const Point3& p : s.ffaSpawns) PutPoint(out, p);
  for (const Point3& p : s.flagBases) PutPoint(out, p);
  for (int v : s.extra) PutI32(out, v);
  return out;
}

Bytes EncodeWaypoints(const std::vector<WaypointPathData>& paths) {
  Bytes out;
  PutBytes(out, "WPFV10", 7);  // with its NUL
  PutI32(out, std::int32_t(paths.size()));
  // A path without points still takes six bytes: a zero count and its two flags.
  for (const WaypointPathData& path : paths) {
    PutI32(out, std::int32_t(path.points.size()));
    for (const Point3& p : path.points) PutPoint(out, p);
    PutU8(out, path.flags[0]);
    PutU8(out, path.flags[1]);
  }
  return out;
}

Bytes EncodeResourceIndex(const std::vector<LevelRecordData>& levels,
                          const std::vector<ModelRecordData>& models) {
  Bytes out;
  for (const LevelRecordData& l : levels) {
    // The tag has 11 characters, so a 12-byte field holds it whole with one NUL. A level record is
    // 12 + 4 * 64 = 268 bytes, a model record 12 + 2 * 64 = 140.
    PutField(out, "LEVELHEADER", 12);
    PutField(out, l.directory, 64);
    PutField(out, l.textureDirectory, 64);
    PutField(out, l.third, 64);
    PutField(out, l.fourth, 64);
  }
  for (const ModelRecordData& m : models) {
    PutField(out, "MODELHEADER", 12);
    PutField(out, m.directory, 64);
    PutField(out, m.name, 64);
  }
  // No record count is stored, so this tag marks the end and is written even when both lists are
  // empty.
  PutField(out, "RESOURCEEOF", 12);
  return out;
}

Bytes EncodePvf(const std::vector<std::vector<Point3>>& frames) {
  Bytes out;
  PutBytes(out, "ADPVF", 6);  // with its NUL
  // The first frame sets the vertex count for the whole file.
  const std::size_t verts = frames.empty() ? 0 : frames.front().size();
  PutI32(out, std::int32_t(verts));
  PutI32(out, std::int32_t(frames.size()));
  for (std::size_t f = 0; f < frames.size(); ++f) {
    PutI32(out, std::int32_t(f));
    // Longer frames are cut and shorter ones filled up with points at the origin, so each frame
    // takes exactly 4 + 12 * verts bytes.
    for (std::size_t v = 0; v < verts; ++v) PutPoint(out, v < frames[f].size() ? frames[f][v] : Point3{});
  }
  return out;
}

}  // namespace writers

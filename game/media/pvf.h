// PVF vertex animation: a file holding, for every frame, the position of
// every vertex of one mesh, and the cache of up to four loaded files shared by
// all players that use the same body.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"

class Log;

inline constexpr int kPvfNameSize = 256;

class PvfModel {
 public:
  PvfModel() = default;
  // The positions of frame i (vertexCount of them), or null outside 0 to
  // frameCount - 1.
  const Vec3* Frame(int i) const;
  void Clear();

  char fileName[kPvfNameSize] = {};  // empty until a load succeeds
  std::int32_t frameCount = 0;
  std::int32_t vertexCount = 0;
  std::vector<std::vector<Vec3>> frames;
};

// Loads a PVF file through the archive stream into `model`: 1 on success, 0
// when the file is missing, lacks the "ADPVF" marker, has a count at or below
// 0 or beyond what it holds, or a frame out of order; a failed load leaves
// the model empty. Progress goes to the log when one is given.
int LoadPVF(PvfModel* model, const char* fileName, Log* log);

inline constexpr int kPvfSlots = 4;

class PvfDatabase {
 public:
  PvfDatabase() = default;
  PvfDatabase(const PvfDatabase&) = delete;
  PvfDatabase& operator=(const PvfDatabase&) = delete;

  // The used slot whose file name equals `fileName` exactly; else the file is
  // loaded into the next free slot (even when the load fails, so a failed name
  // is tried again in a further slot next time); with all four used, the last
  // slot whatever it holds.
  PvfModel* FindOrLoad(const char* fileName, Log* log);
  int UsedSlots() const { return count_; }

 private:
  PvfModel slots_[kPvfSlots];
  std::int32_t count_ = 0;
};

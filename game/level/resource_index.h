// The resource index "resource.dat": the arenas and the body models, each
// listed by directory, as a sequence of tagged records.
#pragma once
#include <cstddef>
#include <vector>

class Log;

inline constexpr std::size_t kResourceTextSize = 64;

// An arena: its directory in the graphics archive and its texture directory
// in the bitmaps archive; the third and fourth texts are kept but unused.
struct ResourceLevelRecord {
  char directory[kResourceTextSize];
  char textureDirectory[kResourceTextSize];
  char third[kResourceTextSize];
  char fourth[kResourceTextSize];
};

// A body model: its directory and its display name (Windows-1251).
struct ResourceModelRecord {
  char directory[kResourceTextSize];
  char name[kResourceTextSize];
};

// Every text of a record read from a file ends in a NUL within its field.
class ResourceIndex {
 public:
  // Reads the index through the archive stream, replacing what was held:
  // 1 when the file could be opened, else 0. Records come in file order; a
  // record of an unknown tag has no payload; "RESOURCEEOF" or the end of the
  // file ends the index, and a record cut off by the end is dropped.
  int Load(const char* path, Log* log);

  // Copies record i (from 0, in file order) into out; an i outside the
  // records gives a record of empty texts.
  void LevelRecord(ResourceLevelRecord* out, int i) const;
  void ModelRecord(ResourceModelRecord* out, int i) const;

  int LevelCount() const { return int(levels_.size()); }
  int ModelCount() const { return int(models_.size()); }

  // Frees both lists.
  void Clear();

 private:
  std::vector<ResourceLevelRecord> levels_;
  std::vector<ResourceModelRecord> models_;
};

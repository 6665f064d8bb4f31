#include "game/level/resource_index.h"

#include <cstring>
#include <initializer_list>

#include "game/records/small_file.h"
#include "platform/codecs/byte_reader.h"

namespace {

constexpr std::size_t kTagSize = 12;
// Far beyond any real index (a record is at most 268 bytes).
constexpr std::size_t kMaxIndexBytes = 16u << 20;

static_assert(sizeof(ResourceLevelRecord) == 4 * kResourceTextSize, "four text fields");
static_assert(sizeof(ResourceModelRecord) == 2 * kResourceTextSize, "two text fields");

// Reads one 64-byte text into each field, each ending in a NUL; false
// (fields untouched) when the file ends first.
bool ReadFields(ByteReader& in, std::initializer_list<char*> fields) {
  if (in.left() < fields.size() * kResourceTextSize) return false;
  for (char* field : fields) {
    in.Bytes(field, kResourceTextSize);
    field[kResourceTextSize - 1] = '\0';
  }
  return true;
}

// Record i of the list, or one of empty texts outside it.
template <typename Record>
void CopyRecord(const std::vector<Record>& list, Record* out, int i) {
  if (!out) return;
  if (i < 0 || std::size_t(i) >= list.size()) {
    std::memset(out, 0, sizeof *out);
    return;
  }
  *out = list[std::size_t(i)];
}

}  // namespace

int ResourceIndex::Load(const char* path, Log* /*log: nothing is logged here*/) {
  Clear();
  std::vector<std::uint8_t> bytes;
  if (!ReadSmallFile(path, kMaxIndexBytes, bytes)) return 0;
  ByteReader in(bytes.data(), bytes.size());
  char tag[kTagSize + 1] = {};
  while (in.Bytes(tag, kTagSize)) {
    if (std::strcmp(tag, "LEVELHEADER") == 0) {
      ResourceLevelRecord record;
      if (!ReadFields(in, {record.directory, record.textureDirectory, record.third, record.fourth})) break;
      levels_.push_back(record);
    } else if (std::strcmp(tag, "MODELHEADER") == 0) {
      ResourceModelRecord record;
      if (!ReadFields(in, {record.directory, record.name})) break;
      models_.push_back(record);
    } else if (std::strcmp(tag, "RESOURCEEOF") == 0) {
      break;
    }
  }
  return 1;
}

void ResourceIndex::LevelRecord(ResourceLevelRecord* out, int i) const { CopyRecord(levels_, out, i); }

void ResourceIndex::ModelRecord(ResourceModelRecord* out, int i) const { CopyRecord(models_, out, i); }

void ResourceIndex::Clear() {
  levels_.clear();
  models_.clear();
  levels_.shrink_to_fit();
  models_.shrink_to_fit();
}

// resource.dat read from arbitrary bytes: every record read holds texts that
// end within their fields, and no more records than the file has room for.
#include <cstdlib>
#include <cstring>

#include "fuzz/input_file.h"
#include "game/level/resource_index.h"

namespace {
void CheckText(const char* field) {
  if (!std::memchr(field, '\0', kResourceTextSize)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile input(data, size, ".dat");
  if (!input.ok()) return 0;
  ResourceIndex index;
  if (index.Load(input.path(), nullptr) != 1) std::abort();
  if (size_t(index.LevelCount()) * 268 + size_t(index.ModelCount()) * 140 > size) std::abort();
  for (int i = 0; i < index.LevelCount(); ++i) {
    ResourceLevelRecord r;
    index.LevelRecord(&r, i);
    for (const char* f : {r.directory, r.textureDirectory, r.third, r.fourth}) CheckText(f);
  }
  for (int i = 0; i < index.ModelCount(); ++i) {
    ResourceModelRecord r;
    index.ModelRecord(&r, i);
    CheckText(r.directory);
    CheckText(r.name);
  }
  index.Clear();
  return 0;
}

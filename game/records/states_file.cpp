#include "game/records/states_file.h"

#include <cstdio>
#include <cstring>

#include "game/records/replace_file.h"

StatesRecord DefaultStates() { return {0.5f, 0.5f, 1.0f, 0.5f, 0, 0, 0, 0}; }

bool ReadStatesFile(const char* path, StatesRecord& out) {
  out = DefaultStates();
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  unsigned char bytes[sizeof(StatesRecord)];
  std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  std::memcpy(&out, bytes, got);
  return true;
}

bool WriteStatesFile(const char* path, const StatesRecord& states) {
  return WriteFileReplacing(path, &states, sizeof states);
}

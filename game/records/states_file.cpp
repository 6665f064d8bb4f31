/*
 * Moves the settings record between memory and disk as raw bytes, so the struct's layout is the
 * file format. Reading starts from the defaults and lets the file overwrite them from the front.
 */
#include "game/records/states_file.h"

#include <cstdio>
#include <cstring>

#include "game/records/regular_file.h"
#include "game/records/replace_file.h"

StatesRecord DefaultStates() { return {0.5f, 0.5f, 1.0f, 0.5f, 0, 0, 0, 0}; }

bool ReadStatesFile(const char* path, StatesRecord& out, bool* unreadable) {
  out = DefaultStates();
  if (unreadable) *unreadable = false;
  RemoveStaleTemporaries(path);
  RegularFileReader file(path);
  unsigned char bytes[sizeof(StatesRecord)];
  const std::size_t got = file.Read(bytes, sizeof bytes);
  // Checked after Read, so an open failure and a read error both end here.
  if (file.state() == RegularFileReader::State::kUnreadable) {
    std::fprintf(stderr, "marksplat: cannot read %s (%s); it is left as it is\n", path, file.why().c_str());
    if (unreadable) *unreadable = true;
    return false;
  }
  if (file.state() == RegularFileReader::State::kMissing) return false;
  // A file of 16 bytes replaces the four floats and leaves the four choices at 0.
  std::memcpy(&out, bytes, got);
  return true;
}

bool WriteStatesFile(const char* path, const StatesRecord& states) {
  return WriteFileReplacing(path, &states, sizeof states);
}

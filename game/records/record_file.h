// The record file format shared by player.rec, weapon.rec, arena.rec and
// keyboard.rec: a 32-bit little-endian count, then that many fixed-size
// records exactly as kept in memory.
#pragma once
#include <cstddef>
#include <vector>

enum class RecordFileState {
  kMissing,     // no file (or an empty one): nothing to keep
  kRead,        // read as written
  kDamaged,     // cut short, a lying count or stray bytes: the whole records it holds were read
  kUnreadable,  // exists but cannot be read (no permission, not a regular file, a read error)
};

// Reads the records of `path`. The stored count is trusted only as far as the
// file holds whole records: a negative count gives none, a count beyond the
// data gives the whole records present. Returns the record count; `bytes`
// receives count x recordSize bytes. A missing or empty file gives 0. A
// damaged file gives one line on standard error naming it, and so does an
// unreadable one, which gives 0 records and must be left as it is.
int ReadRecordFile(const char* path, std::size_t recordSize, std::vector<unsigned char>& bytes,
                   RecordFileState* state = nullptr);

// Writes the count and the records through a temporary file renamed over the
// old one. False when nothing could be written.
bool WriteRecordFile(const char* path, int count, const void* records, std::size_t recordSize);

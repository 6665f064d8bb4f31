/*
 * Turns a counted record file into raw bytes and back. Reading weighs the stored count against the
 * file's size, takes the smaller, and reports through the state whether the two agreed. Writing
 * builds the whole image in memory and hands it over in one piece to be put in place of the old
 * file.
 */
#include "game/records/record_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/records/regular_file.h"
#include "game/records/replace_file.h"

namespace {

constexpr std::size_t kCountBytes = 4;

RecordFileState Unreadable(const char* path, const RegularFileReader& file) {
  std::fprintf(stderr, "marksplat: cannot read %s (%s); it is left as it is\n", path, file.why().c_str());
  return RecordFileState::kUnreadable;
}

int ReadRecords(const char* path, std::size_t recordSize, std::vector<unsigned char>& bytes,
                RecordFileState& state) {
  // Stays in force for a null path, a zero record size and an empty file.
  state = RecordFileState::kMissing;
  bytes.clear();
  if (!path || recordSize == 0) return 0;
  RegularFileReader file(path);
  if (file.state() == RegularFileReader::State::kUnreadable) return state = Unreadable(path, file), 0;
  if (file.state() == RegularFileReader::State::kMissing || file.size() == 0) return 0;
  const std::size_t size = file.size();
  unsigned char head[kCountBytes] = {};
  const std::size_t headBytes = file.Read(head, kCountBytes);
  // The state tells a read error from a file that is merely short, which goes on and ends as
  // damaged.
  if (file.state() != RegularFileReader::State::kOpen) return state = Unreadable(path, file), 0;
  const std::int32_t stored = std::int32_t(std::uint32_t(head[0]) | std::uint32_t(head[1]) << 8 |
                                           std::uint32_t(head[2]) << 16 | std::uint32_t(head[3]) << 24);
  // The size test keeps the unsigned subtraction from wrapping. With 380-byte records a file of
  // 1000 bytes holds 996 / 380 = 2 whole ones, so a stored count of 5 is cut to 2.
  const std::size_t present = size >= kCountBytes ? (size - kCountBytes) / recordSize : 0;
  std::size_t count = stored <= 0 ? 0 : std::size_t(stored) < present ? std::size_t(stored) : present;
  bytes.resize(count * recordSize);
  const std::size_t got = file.Read(bytes.data(), bytes.size());
  if (file.state() != RegularFileReader::State::kOpen) return bytes.clear(), state = Unreadable(path, file), 0;
  count = got / recordSize;  // the file shrank under us: keep what was read whole
  bytes.resize(count * recordSize);

  // Sound means that count, size and bytes read all agree, with no remainder; a bare count of 0
  // passes as well.
  const bool sound = headBytes == kCountBytes && stored >= 0 && std::size_t(stored) == present &&
                     (size - kCountBytes) % recordSize == 0 && count == present;
  if (sound) {
    state = RecordFileState::kRead;
  } else {
    state = RecordFileState::kDamaged;
    const std::string count_text =
        headBytes == kCountBytes ? "count " + std::to_string(stored) : std::string("too short for its count");
    std::fprintf(stderr,
                 "marksplat: %s is damaged (%zu bytes, %s, records of %zu bytes); the %zu whole records it "
                 "holds are read\n",
                 path, size, count_text.c_str(), recordSize, count);
  }
  return int(count);
}

}  // namespace

int ReadRecordFile(const char* path, std::size_t recordSize, std::vector<unsigned char>& bytes,
                   RecordFileState* state) {
  RecordFileState ignored;
  return ReadRecords(path, recordSize, bytes, state ? *state : ignored);
}

bool WriteRecordFile(const char* path, int count, const void* records, std::size_t recordSize) {
  // Refusing an empty set keeps the old file from being replaced by one without records.
  if (count <= 0 || !records) return false;
  std::vector<unsigned char> out(4 + std::size_t(count) * recordSize);
  std::uint32_t n = std::uint32_t(count);
  // Low byte first whatever the host's byte order: 258 is written as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out[std::size_t(i)] = static_cast<unsigned char>(n >> (8 * i));
  std::memcpy(out.data() + 4, records, std::size_t(count) * recordSize);
  return WriteFileReplacing(path, out.data(), out.size());
}

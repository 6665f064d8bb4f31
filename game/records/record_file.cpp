#include "game/records/record_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/records/replace_file.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int ReadRecordFile(const char* path, std::size_t recordSize, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (!path || recordSize == 0) return 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return 0;
  long size = std::ftell(file.get());
  if (size < 4 || std::fseek(file.get(), 0, SEEK_SET) != 0) return 0;
  unsigned char head[4];
  if (std::fread(head, 1, 4, file.get()) != 4) return 0;
  std::int32_t stored = std::int32_t(std::uint32_t(head[0]) | std::uint32_t(head[1]) << 8 |
                                     std::uint32_t(head[2]) << 16 | std::uint32_t(head[3]) << 24);
  if (stored <= 0) return 0;
  std::size_t present = std::size_t(size - 4) / recordSize;
  std::size_t count = std::size_t(stored) < present ? std::size_t(stored) : present;
  bytes.resize(count * recordSize);
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  count = got / recordSize;  // the file shrank under us: keep what was read whole
  bytes.resize(count * recordSize);
  return int(count);
}

bool WriteRecordFile(const char* path, int count, const void* records, std::size_t recordSize) {
  if (count <= 0 || !records) return false;
  std::vector<unsigned char> out(4 + std::size_t(count) * recordSize);
  std::uint32_t n = std::uint32_t(count);
  for (int i = 0; i < 4; ++i) out[std::size_t(i)] = static_cast<unsigned char>(n >> (8 * i));
  std::memcpy(out.data() + 4, records, std::size_t(count) * recordSize);
  return WriteFileReplacing(path, out.data(), out.size());
}

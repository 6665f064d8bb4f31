// Little-endian byte building shared by the file writers.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace writers {

using Bytes = std::vector<unsigned char>;

inline void PutU8(Bytes& out, unsigned v) { out.push_back(static_cast<unsigned char>(v)); }
inline void PutU16(Bytes& out, unsigned v) {
  PutU8(out, v & 0xFF);
  PutU8(out, (v >> 8) & 0xFF);
}
inline void PutU32(Bytes& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
inline void PutI32(Bytes& out, std::int32_t v) { PutU32(out, static_cast<std::uint32_t>(v)); }
inline void PutF32(Bytes& out, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}
inline void PutBytes(Bytes& out, const void* data, std::size_t n) {
  if (n == 0) return;
  std::size_t at = out.size();
  out.resize(at + n);
  std::memcpy(out.data() + at, data, n);
}
// A text in a fixed-width field, NUL-padded; cut so a NUL always ends it.
inline void PutField(Bytes& out, std::string_view text, std::size_t width) {
  std::size_t n = text.size() < width ? text.size() : width - 1;
  PutBytes(out, text.data(), n);
  out.insert(out.end(), width - n, 0);
}

// Writes bytes to a file, making missing parent directories; false on failure.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

}  // namespace writers

// Appends little- and big-endian numbers and bytes to a byte vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Builds multi-byte numbers out of single-byte appends, so the output has the same byte order on
// any host: Le16 of 0x1234 appends 0x34, then 0x12.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void Le16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void Le32(uint32_t v) {
    Le16(static_cast<uint16_t>(v));
    Le16(static_cast<uint16_t>(v >> 16));
  }
  void Be32(uint32_t v) {
    U8(static_cast<uint8_t>(v >> 24));
    U8(static_cast<uint8_t>(v >> 16));
    U8(static_cast<uint8_t>(v >> 8));
    U8(static_cast<uint8_t>(v));
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void Text(const char* s) {
    while (*s) U8(static_cast<uint8_t>(*s++));
  }

 private:
  // Held by reference: the vector must outlive the writer, and what it already contains stays in
  // front.
  std::vector<uint8_t>& out_;
};

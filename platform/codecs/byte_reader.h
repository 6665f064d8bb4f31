// Bounded reads from a file image in memory: every read past the end fails
// and leaves the reader failed, so a codec checks once after a group of reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t size() const { return size_; }
  size_t left() const { return size_ - pos_; }
  const uint8_t* cursor() const { return data_ + pos_; }

  // Moves to an absolute offset; past the end fails.
  bool Seek(size_t offset) {
    if (offset > size_) return Fail();
    pos_ = offset;
    return true;
  }
  bool Skip(size_t n) {
    if (n > left()) return Fail();
    pos_ += n;
    return true;
  }
  uint8_t U8() {
    if (left() < 1) return Fail(), 0;
    return data_[pos_++];
  }
  uint16_t Le16() {
    if (left() < 2) return Fail(), 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t Le32() {
    if (left() < 4) return Fail(), 0;
    uint32_t v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
                 static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  uint16_t Be16() {
    if (left() < 2) return Fail(), 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
    pos_ += 2;
    return v;
  }
  uint32_t Be32() {
    if (left() < 4) return Fail(), 0;
    uint32_t v = static_cast<uint32_t>(data_[pos_]) << 24 | static_cast<uint32_t>(data_[pos_ + 1]) << 16 |
                 static_cast<uint32_t>(data_[pos_ + 2]) << 8 | static_cast<uint32_t>(data_[pos_ + 3]);
    pos_ += 4;
    return v;
  }
  // Copies n bytes; fails (copying nothing) when fewer are left.
  bool Bytes(void* out, size_t n) {
    if (n > left()) return Fail();
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  bool Fail() {
    ok_ = false;
    pos_ = size_;
    return false;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

#pragma once
// Keyed byte-wise XOR stream cipher over every archive directory record and
// every entry's stored data. The 1024-byte table depends only on the key.

#include <cstddef>
#include <cstdint>

class StreamCipher {
 public:
  static constexpr std::size_t kTableSize = 1024;

  // Allocates the table and schedules it from the archive key text setting.
  StreamCipher();
  // Zeroes the table and frees it.
  ~StreamCipher();
  StreamCipher(const StreamCipher&) = delete;
  StreamCipher& operator=(const StreamCipher&) = delete;

  // Rebuilds the table from key; 0 for a null key or a length of 0.
  int Schedule(const unsigned char* key, std::size_t length);
  // out[i] = in[i] ^ table[i % 1024], from table position 0 on every call;
  // out may be in. 0 when the table, a buffer or the count is missing.
  int Apply(const unsigned char* in, unsigned char* out, std::size_t count) const;

  // The table, for tests; null when allocation failed.
  const unsigned char* Table() const { return table_; }

 private:
  unsigned char* table_ = nullptr;
};

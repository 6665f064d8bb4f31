#include "platform/stream_cipher.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/archive_keys.h"

StreamCipher::StreamCipher() : table_(new (std::nothrow) unsigned char[kTableSize]) {
  const std::string_view key = ArchiveKeyText();
  Schedule(reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

StreamCipher::~StreamCipher() {
  if (table_ != nullptr) {
    // Volatile writes so the wipe is not optimised away before the free.
    volatile unsigned char* wipe = table_;
    for (std::size_t i = 0; i < kTableSize; ++i) wipe[i] = 0;
    delete[] table_;
  }
}

int StreamCipher::Schedule(const unsigned char* key, std::size_t length) {
  if (key == nullptr || length == 0 || table_ == nullptr) return 0;
  unsigned char* t = table_;
  for (std::size_t i = 0; i < kTableSize; ++i) t[i] = static_cast<unsigned char>(i);
  // The key index runs on across all seven passes.
  std::size_t ki = 0;
  for (unsigned pass = 0; pass < 7; ++pass) {
    for (std::size_t j = 0; j < kTableSize; ++j) {
      t[j] = static_cast<unsigned char>((t[j] + pass + 17) * key[ki]);
      const std::size_t m = (317 + j) % kTableSize;
      t[m] = static_cast<unsigned char>(key[length - 1 - ki] + t[j] + t[m]);
      if (++ki == length) ki = 0;
    }
  }
  return 1;
}

int StreamCipher::Apply(const unsigned char* in, unsigned char* out, std::size_t count) const {
  if (table_ == nullptr || in == nullptr || out == nullptr || count == 0) return 0;
  // Table-sized chunks keep the inner loop simple enough to vectorise. The
  // table pointer is held locally: out might alias the member itself, which
  // would make the compiler reload it for every byte.
  const unsigned char* const table = table_;
  for (std::size_t at = 0; at < count; at += kTableSize) {
    const std::size_t n = std::min(kTableSize, count - at);
    const unsigned char* from = in + at;
    unsigned char* to = out + at;
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i] ^ table[i];
  }
  return 1;
}

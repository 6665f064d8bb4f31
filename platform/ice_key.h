#pragma once
// The ICE block cipher as its designer published it: 64-bit blocks read
// big-endian, level 0 (Thin-ICE, 8 rounds, 8-byte key) and levels n >= 1
// (16n rounds, 8n-byte key). The four S-boxes are built once per process.

#include <cstdint>
#include <memory>

class IceKey {
 public:
  // Level below 1: Thin-ICE (one key part, 8 rounds); n >= 1: n parts, 16n rounds.
  explicit IceKey(int level);
  // Zeroes the subkeys and frees them.
  ~IceKey();
  IceKey(const IceKey&) = delete;
  IceKey& operator=(const IceKey&) = delete;

  // Schedules the subkeys from KeySize() key bytes.
  void set(const unsigned char* key);
  // One 8-byte block; in and out may be the same buffer.
  void encrypt(const unsigned char* in, unsigned char* out) const;
  void decrypt(const unsigned char* in, unsigned char* out) const;

  int KeySize() const { return size_ * 8; }
  int BlockSize() const { return 8; }
  int Rounds() const { return rounds_; }

 private:
  struct Subkey {
    std::uint32_t val[3];
  };
  void scheduleBuild(std::uint16_t* kb, int n, const int* keyrot);

  int size_;
  int rounds_;
  std::unique_ptr<Subkey[]> keysched_;
};

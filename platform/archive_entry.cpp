/*
 * Converts directory records between their enciphered disk bytes and ArchiveEntry fields. Decoding
 * removes the stream cipher, then the mask, then loads the fields; encoding takes the same steps
 * backwards through a local clear image.
 */
#include "platform/archive_entry.h"

#include <cstring>

#include "platform/stream_cipher.h"

namespace {

constexpr std::size_t kMaskedWords = 7;
constexpr std::size_t kMaskOffset = offsetof(ArchiveEntry, mask);

std::uint32_t LoadLe32(const unsigned char* p) {
  // Built byte by byte, so neither the host's byte order nor the alignment of p matters.
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

void StoreLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// XORs words 0-6 of a clear record image with its mask words (self-inverse).
void ApplyMask(unsigned char* bytes) {
  // The mask words start at byte 288, well past the 28 bytes changed here, so they stay as they
  // were and a second pass restores the record.
  for (std::size_t i = 0; i < kMaskedWords; ++i)
    StoreLe32(bytes + 4 * i, LoadLe32(bytes + 4 * i) ^ LoadLe32(bytes + kMaskOffset + 4 * i));
}

// Clear record image <-> fields, little-endian.
void FromImage(const unsigned char* b, ArchiveEntry& e) {
  std::uint32_t* words[] = {&e.flags,     &e.dataOffset,  &e.storedSize,  &e.unpackedSize,
                            &e.nextEntry, &e.fileTimeLow, &e.fileTimeHigh};
  for (std::size_t i = 0; i < kMaskedWords; ++i) *words[i] = LoadLe32(b + 4 * i);
  std::memcpy(e.path, b + offsetof(ArchiveEntry, path), kArchivePathSize);
  for (std::size_t i = 0; i < kMaskedWords; ++i) e.mask[i] = LoadLe32(b + kMaskOffset + 4 * i);
}

void ToImage(const ArchiveEntry& e, unsigned char* b) {
  const std::uint32_t words[] = {e.flags,     e.dataOffset,  e.storedSize,  e.unpackedSize,
                                 e.nextEntry, e.fileTimeLow, e.fileTimeHigh};
  for (std::size_t i = 0; i < kMaskedWords; ++i) StoreLe32(b + 4 * i, words[i]);
  std::memcpy(b + offsetof(ArchiveEntry, path), e.path, kArchivePathSize);
  for (std::size_t i = 0; i < kMaskedWords; ++i) StoreLe32(b + kMaskOffset + 4 * i, e.mask[i]);
}

}  // namespace

int DecodeArchiveEntry(const StreamCipher& cipher, const unsigned char* raw, ArchiveEntry& entry) {
  unsigned char clear[kArchiveEntrySize];
  // The mask words are themselves enciphered, so the cipher has to come off before ApplyMask can
  // use them.
  if (!cipher.Apply(raw, clear, kArchiveEntrySize)) return 0;
  ApplyMask(clear);
  FromImage(clear, entry);
  // Ends a path that fills all 260 bytes, since FindArchiveEntry compares it with strcmp.
  entry.path[kArchivePathSize - 1] = '\0';
  return 1;
}

int EncodeArchiveEntry(const StreamCipher& cipher, const ArchiveEntry& entry, unsigned char* raw) {
  unsigned char clear[kArchiveEntrySize];
  ToImage(entry, clear);
  // Masking works on the clear image and must precede the cipher, mirroring DecodeArchiveEntry.
  ApplyMask(clear);
  return cipher.Apply(clear, raw, kArchiveEntrySize);
}

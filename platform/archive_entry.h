#pragma once
// One directory record of a .dat archive, 316 bytes on disk, and its coding:
// the whole record goes through the stream cipher from table position 0, and
// in the clear record words 0-6 are further XORed with the mask words 72-78.

#include <cstddef>
#include <cstdint>

class StreamCipher;

// Flag bits of an entry.
constexpr std::uint32_t kArchiveEntryIce = 1;         // stored data enciphered with Thin-ICE
constexpr std::uint32_t kArchiveEntryCompressed = 2;  // stored data zlib-compressed

constexpr std::size_t kArchiveEntrySize = 316;
constexpr std::size_t kArchivePathSize = 260;

// Inner path of the special entry that the archive listing skips.
constexpr char kArchiveHeaderEntryPath[] = "the lstream header";

// The signature: signature half A XOR half B spells this.
constexpr char kArchiveSignature[] = "pKor!317";
constexpr std::size_t kArchiveSignatureSize = 8;

struct ArchiveEntry {
  std::uint32_t flags;
  std::uint32_t dataOffset;    // file offset of the stored data
  std::uint32_t storedSize;    // bytes stored at dataOffset
  std::uint32_t unpackedSize;  // content size after decompression
  std::uint32_t nextEntry;     // file offset of the next record
  std::uint32_t fileTimeLow;   // Windows FILETIME, UTC
  std::uint32_t fileTimeHigh;
  char path[kArchivePathSize];  // NUL-terminated, '/' separated, case-sensitive
  std::uint32_t mask[7];
};
static_assert(sizeof(ArchiveEntry) == kArchiveEntrySize);
static_assert(offsetof(ArchiveEntry, flags) == 0);
static_assert(offsetof(ArchiveEntry, dataOffset) == 4);
static_assert(offsetof(ArchiveEntry, storedSize) == 8);
static_assert(offsetof(ArchiveEntry, unpackedSize) == 12);
static_assert(offsetof(ArchiveEntry, nextEntry) == 16);
static_assert(offsetof(ArchiveEntry, fileTimeLow) == 20);
static_assert(offsetof(ArchiveEntry, fileTimeHigh) == 24);
static_assert(offsetof(ArchiveEntry, path) == 28);
static_assert(offsetof(ArchiveEntry, mask) == 288);

// Deciphers and unmasks a record read from disk. The path is cut at 259
// bytes when it carries no NUL. 0 when the cipher is unusable.
int DecodeArchiveEntry(const StreamCipher& cipher, const unsigned char* raw, ArchiveEntry& entry);

// The inverse: masks and enciphers a clear record into its disk bytes.
int EncodeArchiveEntry(const StreamCipher& cipher, const ArchiveEntry& entry, unsigned char* raw);

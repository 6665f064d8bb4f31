/*
 * Builds an archive in memory and optionally writes it to disk. The layout is the header text with
 * its NUL, a two-part signature, the directory records, then the stored data in record order.
 * Record sizes are fixed, so data offsets are known before any data is encoded, and one pass fills
 * both. Signature and mask bytes come from one seeded generator, so equal input and seed give
 * equal random bytes as long as the draws keep their order.
 */
#include "tools/writers/archive_writer.h"

#include <cstring>
#include <limits>

#include "platform/archive_compression.h"
#include "platform/archive_entry.h"
#include "platform/archive_keys.h"
#include "platform/ice_key.h"
#include "platform/stream_cipher.h"

namespace {

constexpr std::size_t kScanBlockSize = 1024;

// A small generator of its own for signature and mask bytes.
struct MaskSource {
  // Unsigned overflow is part of the generator: the state simply wraps at 32 bits.
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state;
  }
};

void Fail(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
}

// The archive's two ciphers, keyed once for a whole archive.
struct ArchiveCiphers {
  StreamCipher stream;
  IceKey ice{0};
  ArchiveCiphers() { ice.set(DeriveArchiveIceKey(ArchiveIceBlock().data()).data()); }
};

// Packs first, then applies the stream cipher, then ICE, so a reader has to undo them in the
// opposite order. Prepacked content skips the packing but is still enciphered.
writers::Bytes EncodeData(const ArchiveCiphers& ciphers, const writers::Bytes& content,
                          std::uint32_t flags, int packMode, bool prepacked = false) {
  writers::Bytes stored;
  if ((flags & kArchiveEntryCompressed) && !prepacked) {
    // Room for the worst case, cut down after packing. A packed size of 0 leaves the result empty,
    // which BuildArchive treats as a failure.
    stored.resize(PackBound(content.size()));
    const std::uint32_t packed = PackBuffer(content.data(), stored.data(),
                                            static_cast<std::uint32_t>(content.size()), packMode);
    stored.resize(packed);
  } else {
    stored = content;
  }
  if (!stored.empty()) ciphers.stream.Apply(stored.data(), stored.data(), stored.size());
  // ICE works on whole 8-byte blocks, so a shorter tail gets the stream cipher alone: of 20 bytes,
  // the last 4 are not passed through ICE.
  if (flags & kArchiveEntryIce)
    for (std::size_t at = 0; at + 8 <= stored.size(); at += 8)
      ciphers.ice.encrypt(&stored[at], &stored[at]);
  return stored;
}

}  // namespace

// Keys a fresh set of ciphers for each call, where BuildArchive shares one set among its entries.
writers::Bytes EncodeArchiveData(const writers::Bytes& content, std::uint32_t flags, int packMode) {
  return EncodeData(ArchiveCiphers(), content, flags, packMode);
}

writers::Bytes BuildArchive(const std::vector<ArchiveWriterEntry>& entries,
                            const ArchiveWriterOptions& options, std::string* error) {
  // The text ends at its first NUL, so one inside would cut it short and misplace the signature.
  if (options.headerText.find('\0') != std::string::npos) {
    Fail(error, "the header text holds a NUL");
    return {};
  }
  std::vector<ArchiveWriterEntry> all;
  // The optional header entry becomes the first record and carries the text as given, without
  // later padding.
  if (options.headerEntry) {
    ArchiveWriterEntry header;
    header.path = kArchiveHeaderEntryPath;
    header.bytes.assign(options.headerText.begin(), options.headerText.end());
    all.push_back(std::move(header));
  }
  all.insert(all.end(), entries.begin(), entries.end());

  // Without records the directory offset must reach the end of the file,
  // which the padding below makes whole: lengthen the header text to there.
  std::string headerText = options.headerText;
  if (all.empty())
    while ((headerText.size() + 1 + 2 * kArchiveSignatureSize) % kScanBlockSize != 0)
      headerText += ' ';

  MaskSource masks{options.seed};
  writers::Bytes out(headerText.begin(), headerText.end());
  out.push_back(0);
  // Takes the top byte of each draw, as the low bits of such a generator repeat after short
  // periods.
  for (std::size_t i = 0; i < kArchiveSignatureSize; ++i)
    out.push_back(static_cast<unsigned char>(masks.Next() >> 24));
  // Since out grows with each push, the index walks through the random half just written. XOR of
  // the two halves gives the signature back.
  for (std::size_t i = 0; i < kArchiveSignatureSize; ++i)
    out.push_back(
        static_cast<unsigned char>(out[out.size() - kArchiveSignatureSize] ^ kArchiveSignature[i]));

  // Records follow one another from the directory offset; data comes after them.
  const std::uint64_t directory = out.size();
  // Offset of the next entry's data. It is 64 bits wide so that the size check below sees the true
  // sum before it is narrowed.
  std::uint64_t data = directory + all.size() * kArchiveEntrySize;
  std::vector<writers::Bytes> stored;
  const ArchiveCiphers ciphers;
  writers::Bytes records(all.size() * kArchiveEntrySize);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ArchiveWriterEntry& in = all[i];
    // A path as long as the field is refused too, which leaves room for the closing NUL.
    if (in.path.size() >= kArchivePathSize || in.path.find('\0') != std::string::npos) {
      Fail(error, "inner path too long or holding a NUL: " + in.path);
      return {};
    }
    stored.push_back(EncodeData(ciphers, in.bytes, in.flags, options.packMode, in.prepacked));
    // Even empty content packs to a few bytes of zlib stream, so nothing stored means failure. An
    // empty prepacked entry marked as compressed is refused as well.
    if ((in.flags & kArchiveEntryCompressed) && stored.back().empty()) {
      Fail(error, "zlib could not pack " + in.path);
      return {};
    }
    if (data + stored.back().size() > std::numeric_limits<std::uint32_t>::max()) {
      Fail(error, "the archive grows beyond 4 GiB");
      return {};
    }
    ArchiveEntry e{};
    e.flags = in.flags;
    e.dataOffset = static_cast<std::uint32_t>(data);
    e.storedSize = static_cast<std::uint32_t>(stored.back().size());
    // For prepacked content the byte count is the packed size, so the caller has to give the real
    // one through the override.
    e.unpackedSize = in.unpackedSizeOverride.value_or(static_cast<std::uint32_t>(in.bytes.size()));
    const bool last = i + 1 == all.size();
    // Records form a chain of absolute file offsets, ended by 0xFFFFFFFF.
    e.nextEntry =
        last ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directory + (i + 1) * kArchiveEntrySize);
    e.fileTimeLow = static_cast<std::uint32_t>(in.fileTime);
    e.fileTimeHigh = static_cast<std::uint32_t>(in.fileTime >> 32);
    // The record was zeroed above, so the rest of the path field is already NUL.
    std::memcpy(e.path, in.path.data(), in.path.size());
    for (std::uint32_t& m : e.mask) m = masks.Next();
    EncodeArchiveEntry(ciphers.stream, e, &records[i * kArchiveEntrySize]);
    // Entries lie without gaps, which holds only while the data is appended below in this same
    // order.
    data += stored.back().size();
  }
  out.insert(out.end(), records.begin(), records.end());
  for (const auto& s : stored) out.insert(out.end(), s.begin(), s.end());

  // The reader needs the 1024-byte block holding the header's NUL whole.
  const std::size_t minimum = (headerText.size() / kScanBlockSize + 1) * kScanBlockSize;
  if (out.size() < minimum) out.resize(minimum, 0);
  return out;
}

bool WriteArchive(const std::string& fileName, const std::vector<ArchiveWriterEntry>& entries,
                  const ArchiveWriterOptions& options, std::string* error) {
  const writers::Bytes bytes = BuildArchive(entries, options, error);
  // A finished archive is at least one block long, so empty can only mean failure, and
  // BuildArchive has already set the error.
  if (bytes.empty()) return false;
  if (!writers::WriteFileBytes(fileName, bytes)) {
    Fail(error, "cannot write " + fileName);
    return false;
  }
  return true;
}

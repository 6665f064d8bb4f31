#pragma once
// Writes .dat archives the program reads: the header text, the signature
// halves, the directory chain and each entry's stored data, enciphered with
// the same archive key settings the reader uses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/byte_writer.h"

struct ArchiveWriterEntry {
  std::string path;         // inner path, '/' separated, under 260 bytes
  writers::Bytes bytes;     // the content
  std::uint32_t flags = 0;  // kArchiveEntryIce | kArchiveEntryCompressed
  // Stored in the record in place of the real content size (to make broken entries).
  std::optional<std::uint32_t> unpackedSizeOverride;
  std::uint64_t fileTime = 0;  // Windows FILETIME, UTC
  // With kArchiveEntryCompressed: `bytes` already are the zlib stream, stored
  // as they are (give the unpacked size in unpackedSizeOverride).
  bool prepacked = false;
};

struct ArchiveWriterOptions {
  std::string headerText = "marksplat archive";  // any text without NUL
  bool headerEntry = true;                       // add the listing-skipped header entry first
  int packMode = 0;                              // PackBuffer mode for compressed entries
  std::uint32_t seed = 1;                        // signature and mask words come from it
};

// The archive's bytes; empty with a reason in error when an entry does not fit.
writers::Bytes BuildArchive(const std::vector<ArchiveWriterEntry>& entries,
                            const ArchiveWriterOptions& options, std::string* error = nullptr);

// BuildArchive into a file; false with a reason in error.
bool WriteArchive(const std::string& fileName, const std::vector<ArchiveWriterEntry>& entries,
                  const ArchiveWriterOptions& options, std::string* error = nullptr);

// The stored form of content under flags (compressed, enciphered), as the reader expects it.
writers::Bytes EncodeArchiveData(const writers::Bytes& content, std::uint32_t flags, int packMode);

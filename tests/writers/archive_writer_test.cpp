/*
 * Checks the archive writer by taking its output apart with the platform's own reading code.
 * Archives are built in memory, or written to disk where the stream class has to open them by
 * name. The first test walks the chain of entry records, the second undoes the data encoding layer
 * by layer, and the last two cover an archive without entries and input that must be refused.
 */
#include "tools/writers/archive_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/archive.h"
#include "platform/archive_compression.h"
#include "platform/archive_entry.h"
#include "platform/archive_keys.h"
#include "platform/ice_key.h"
#include "platform/lstream.h"
#include "platform/stream_cipher.h"
#include "tests/platform/archive_scratch.h"

using writers::Bytes;

namespace {

ArchiveWriterEntry Entry(std::string path, Bytes bytes, std::uint32_t flags = 0) {
  ArchiveWriterEntry e;
  e.path = std::move(path);
  e.bytes = std::move(bytes);
  e.flags = flags;
  return e;
}

TEST(ArchiveWriter, LaysOutHeaderSignatureChainAndData) {
  ArchiveWriterOptions options;
  options.headerText = "made for a test";
  const Bytes file = BuildArchive({Entry("a/one", Pattern(100), kArchiveEntryCompressed),
                                   Entry("two", Pattern(9), kArchiveEntryIce)},
                                  options);
  const std::size_t n = options.headerText.size();
  ASSERT_GE(file.size(), 1024u);  // the block holding the header's NUL is whole
  EXPECT_EQ(std::string(file.begin(), file.begin() + n), options.headerText);
  EXPECT_EQ(file[n], 0);
  // The signature is stored as two 8-byte halves that give it back when XORed, so with the NUL it
  // takes 17 bytes after the header text.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(file[n + 1 + i] ^ file[n + 9 + i], kArchiveSignature[i]);

  StreamCipher cipher;
  const char* paths[] = {kArchiveHeaderEntryPath, "a/one", "two"};
  std::size_t at = n + 17;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(paths[i]);
    ASSERT_LT(at + kArchiveEntrySize, file.size());
    ArchiveEntry e;
    ASSERT_EQ(DecodeArchiveEntry(cipher, &file[at], e), 1);
    EXPECT_STREQ(e.path, paths[i]);
    EXPECT_LE(std::uint64_t{e.dataOffset} + e.storedSize, file.size());
    EXPECT_GE(e.dataOffset, n + 17 + 3 * kArchiveEntrySize);
    at = e.nextEntry;
  }
  // The last record's nextEntry lies at or past the end of the file, which is what ends the chain.
  EXPECT_GE(at, file.size());
}

TEST(ArchiveWriter, EveryPackModeInflatesToTheContent) {
  const Bytes content = Pattern(20000);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    Bytes stored = EncodeArchiveData(content, kArchiveEntryIce | kArchiveEntryCompressed, mode);
    ASSERT_FALSE(stored.empty());
    EXPECT_LT(stored.size(), content.size());
    // The layers come off in reverse order: ICE first, then the stream cipher, then the unpacking.
    IceKey ice(0);
    ice.set(DeriveArchiveIceKey(ArchiveIceBlock().data()).data());
    // ICE works on whole 8-byte blocks and a shorter tail is left as it is: of 20 bytes, 16 would
    // be decrypted here.
    for (std::size_t at = 0; at + 8 <= stored.size(); at += 8)
      ice.decrypt(&stored[at], &stored[at]);
    StreamCipher().Apply(stored.data(), stored.data(), stored.size());
    Bytes back(content.size());
    EXPECT_EQ(UnpackBuffer(stored.data(), back.data(), static_cast<std::uint32_t>(stored.size()),
                           static_cast<std::uint32_t>(back.size())),
              content.size());
    EXPECT_EQ(back, content);
  }
}

TEST(ArchiveWriter, AnEmptyArchiveHasAnEmptyDirectory) {
  ArchiveDir dir;
  ArchiveWriterOptions options;
  options.headerEntry = false;
  std::string error;
  ASSERT_TRUE(WriteArchive("empty.dat", {}, options, &error)) << error;
  const Bytes file = ReadFileBytes("empty.dat");
  EXPECT_EQ(FindArchiveSignature("empty.dat"), file.size());
  lstream s("empty.dat/anything");
  EXPECT_EQ(s.IsOpen(), 0);
  EXPECT_EQ(GetArchiveState().name, "empty.dat");
  EXPECT_TRUE(GetArchiveState().directory.empty());
}

TEST(ArchiveWriter, RefusesWhatTheFormatCannotHold) {
  std::string error;
  ArchiveWriterOptions nulHeader;
  // The explicit length keeps the NUL and the b; a plain literal would end after the a.
  nulHeader.headerText = std::string("a\0b", 3);
  EXPECT_TRUE(BuildArchive({}, nulHeader, &error).empty());
  EXPECT_FALSE(error.empty());
  for (const std::string& path : {std::string(260, 'p'), std::string("a\0b", 3)}) {
    error.clear();
    EXPECT_TRUE(BuildArchive({Entry(path, TextBytes("x"))}, {}, &error).empty());
    EXPECT_FALSE(error.empty());
  }
  // One character below the refused 260, so the limit is pinned from both sides.
  EXPECT_FALSE(BuildArchive({Entry(std::string(259, 'p'), TextBytes("x"))}, {}, &error).empty());
}

}  // namespace

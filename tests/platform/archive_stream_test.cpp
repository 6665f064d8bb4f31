/*
 * Builds archives with the writer, in places patches their bytes or directory records, and opens
 * them through paths such as "menu.dat/a" to see what lstream delivers. Opening a path loads the
 * named archive's directory into the state behind GetArchiveState, where it stays for later
 * openings. A test that rewrites an archive under the same name must therefore close it or open
 * another archive first. Entries that cannot be used fall back to a plain file lookup, so
 * archiveMode shows which way a stream was opened.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/archive_entry.h"
#include "platform/archive_keys.h"
#include "platform/asset_limits.h"
#include "platform/ice_key.h"
#include "platform/lstream.h"
#include "platform/stream_cipher.h"
#include "tests/platform/archive_scratch.h"
#include "tools/writers/archive_writer.h"

namespace {

constexpr std::uint32_t kBoth = kArchiveEntryIce | kArchiveEntryCompressed;

ArchiveWriterEntry Entry(std::string path, std::vector<unsigned char> bytes,
                         std::uint32_t flags = 0) {
  ArchiveWriterEntry e;
  e.path = std::move(path);
  e.bytes = std::move(bytes);
  e.flags = flags;
  return e;
}

// The assertion returns only from this helper, so after a failed write the calling test carries on
// with the failure recorded.
void MakeArchive(const std::string& name, const std::vector<ArchiveWriterEntry>& entries,
                 const ArchiveWriterOptions& options = {}) {
  std::string error;
  ASSERT_TRUE(WriteArchive(name, entries, options, &error)) << error;
}

// Directory records of an archive built with the given header text.
std::size_t RecordOffset(const ArchiveWriterOptions& options, std::size_t index) {
  // The first record starts 17 bytes after the header text, past its NUL and the signature. With
  // the default header entry, that entry is record 0 and the caller's entries start at 1.
  return options.headerText.size() + 17 + index * kArchiveEntrySize;
}

// Each record is enciphered on its own from the start of the table, so any one can be decoded
// without reading those before it.
ArchiveEntry ReadRecord(const std::vector<unsigned char>& file, std::size_t at) {
  StreamCipher cipher;
  ArchiveEntry e{};
  DecodeArchiveEntry(cipher, &file[at], e);
  return e;
}

// Fields can be changed only in the decoded form; the record has to be enciphered again before it
// goes back into the file.
void WriteRecord(std::vector<unsigned char>& file, std::size_t at, const ArchiveEntry& e) {
  StreamCipher cipher;
  EncodeArchiveEntry(cipher, e, &file[at]);
}

TEST(ArchiveStreamTest, EveryFlagCombinationReadsBackWithEitherSeparator) {
  ArchiveDir dir;
  const std::uint32_t flags[] = {0, kArchiveEntryIce, kArchiveEntryCompressed, kBoth};
  // Sizes around the 8-byte ICE block: 7 holds no whole block, 8 exactly one, and 13 one block
  // with five bytes over.
  const std::size_t sizes[] = {1, 7, 8, 13, 1024, 5000};
  std::vector<ArchiveWriterEntry> entries;
  for (std::uint32_t f : flags)
    for (std::size_t n : sizes)
      entries.push_back(Entry("models/f" + std::to_string(f) + "/n" + std::to_string(n) + ".bin",
                              Pattern(n, 3 + static_cast<unsigned>(n)), f));
  MakeArchive("graphics.dat", entries);
  for (const ArchiveWriterEntry& e : entries) {
    SCOPED_TRACE(e.path);
    const std::string slash = "graphics.dat/" + e.path;
    std::string backslash = slash;
    std::replace(backslash.begin(), backslash.end(), '/', '\\');
    lstream s(slash.c_str());
    ASSERT_TRUE(s.IsOpen());
    // Distinguishes a real archive read from a loose file that happens to match.
    EXPECT_EQ(s.archiveMode, 1);
    EXPECT_EQ(s.Fail(), 0);
    EXPECT_EQ(ReadAll(s), e.bytes);
    EXPECT_EQ(ReadPath(backslash.c_str()), e.bytes);
  }
}

TEST(ArchiveStreamTest, IceCoversOnlyWholeBlocksOfTheStoredData) {
  ArchiveDir dir;
  const std::vector<unsigned char> thirteen = Pattern(13), seven = Pattern(7, 5);
  ArchiveWriterOptions options;
  MakeArchive("menu.dat",
              {Entry("a", thirteen, kArchiveEntryIce), Entry("b", seven, kArchiveEntryIce)},
              options);

  // The stored bytes, worked out here from the two ciphers alone.
  StreamCipher cipher;
  IceKey ice(0);
  ice.set(DeriveArchiveIceKey(ArchiveIceBlock().data()).data());
  auto expectedStored = [&](std::vector<unsigned char> content) {
    // The stream cipher goes first and ICE second, so a reader has to undo them in the reverse
    // order. One encrypt call is enough because the contents here are shorter than 16 bytes.
    cipher.Apply(content.data(), content.data(), content.size());
    if (content.size() >= 8) ice.encrypt(content.data(), content.data());
    return content;
  };
  const std::vector<unsigned char> file = ReadFileBytes("menu.dat");
  // Records 1 and 2, because the default options put the header entry at record 0.
  const ArchiveEntry a = ReadRecord(file, RecordOffset(options, 1));
  const ArchiveEntry b = ReadRecord(file, RecordOffset(options, 2));
  ASSERT_STREQ(a.path, "a");
  ASSERT_STREQ(b.path, "b");
  ASSERT_EQ(a.storedSize, 13u);
  ASSERT_EQ(b.storedSize, 7u);
  EXPECT_EQ(
      std::vector<unsigned char>(file.begin() + a.dataOffset, file.begin() + a.dataOffset + 13),
      expectedStored(thirteen));
  std::vector<unsigned char> tail(thirteen.begin() + 8, thirteen.end());
  // The five bytes after the first block carry the stream cipher only, and its table position runs
  // on from 8 instead of restarting.
  for (int i = 0; i < 5; ++i) tail[i] ^= cipher.Table()[8 + i];
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.begin() + a.dataOffset + 8));
  EXPECT_EQ(
      std::vector<unsigned char>(file.begin() + b.dataOffset, file.begin() + b.dataOffset + 7),
      expectedStored(seven));

  EXPECT_EQ(ReadPath("menu.dat/a"), thirteen);
  EXPECT_EQ(ReadPath("menu.dat/b"), seven);
}

TEST(ArchiveStreamTest, ReadsStopAtTheEndAndSeeksClamp) {
  ArchiveDir dir;
  const std::vector<unsigned char> content = Pattern(50);
  MakeArchive("sound.dat", {Entry("w.wav", content, kBoth)});
  writers::WriteFileBytes("loose.bin", content);

  lstream s("sound.dat/w.wav");
  ASSERT_EQ(s.archiveMode, 1);
  unsigned char buffer[100];
  s.Seek(-10, 2);
  EXPECT_EQ(s.Tell(), 40);
  // Asks for 100 bytes with 10 left. The read moves to 50 and stops, and running short is not
  // reported as a failure.
  s.Read(buffer, sizeof buffer);
  EXPECT_EQ(s.Tell(), 50);
  EXPECT_TRUE(std::equal(buffer, buffer + 10, content.begin() + 40));
  EXPECT_EQ(s.IsOpen(), 1);
  EXPECT_EQ(s.Fail(), 0);

  // Seeks inside the content agree with a plain file; beyond it they clamp.
  lstream plain("loose.bin");
  ASSERT_EQ(plain.archiveMode, 0);
  // The rows build on each other: 5, then 5 + 10 = 15, then 15 - 4 = 11; the rest count back from
  // the end at 50. Reordering them changes the expected values.
  const struct {
    long offset;
    int whence;
    long archived;
  } seeks[] = {{5, 0, 5}, {10, 1, 15}, {-4, 1, 11}, {-3, 2, 47}, {0, 2, 50}, {-50, 2, 0}};
  s.Seek(0, 0);
  for (const auto& c : seeks) {
    s.Seek(c.offset, c.whence);
    plain.Seek(c.offset, c.whence);
    EXPECT_EQ(s.Tell(), c.archived) << c.offset << "," << c.whence;
    EXPECT_EQ(plain.Tell(), c.archived) << c.offset << "," << c.whence;
  }
  // Also run in sequence. Positions past the end stop at 50 and those before the start at 0; the
  // unknown whence 9 leaves the stream at 0, where the row before put it.
  const struct {
    long offset;
    int whence;
    long clamped;
  } beyond[] = {{5, 2, 50}, {60, 0, 50}, {-100, 1, 0}, {-51, 2, 0}, {7, 9, 0}};
  for (const auto& c : beyond) {
    s.Seek(c.offset, c.whence);
    EXPECT_EQ(s.Tell(), c.clamped) << c.offset << "," << c.whence;
  }
  // Seek returns the stream, so calls can be chained.
  s.Seek(45, 0).Seek(5, 1);
  EXPECT_EQ(s.Tell(), 50);
  s.Seek(5, 1);
  EXPECT_EQ(s.Tell(), 50);
}

TEST(ArchiveStreamTest, PathsThatNameNoEntryOpenThePlainFile) {
  ArchiveDir dir;
  MakeArchive("sound.dat", {Entry("models/splot.3ds", TextBytes("entry"))});
  writers::WriteFileBytes("data/mnu/splashe.jpg", TextBytes("loose"));
  EXPECT_EQ(ReadPath("data/mnu/splashe.jpg"), TextBytes("loose"));
  const std::vector<unsigned char> whole = ReadFileBytes("sound.dat");
  EXPECT_EQ(ReadPath("sound.dat"), whole);
  // With nothing after the separator there is no entry to look up, and the archive opens as an
  // ordinary file.
  EXPECT_EQ(ReadPath("sound.dat/"), whole);
  EXPECT_EQ(ReadPath("sound.dat\\"), whole);

  // 10 characters plus 250 make 260, one more than a path may have to be tried in an archive.
  const std::string tooLong = "sound.dat/" + std::string(250, 'x');
  // Entry names must match in case and in full, unlike loose files, whose lookup ignores case.
  const char* missing[] = {"sound.dat/models/SPLOT.3ds", "sound.dat/models/splot",
                           "nothing.dat/models/splot.3ds", tooLong.c_str()};
  for (const char* p : missing) {
    lstream s(p);
    EXPECT_EQ(s.archiveMode, 0) << p;
    EXPECT_EQ(s.IsOpen(), 0) << p;
  }
  // A null path and an empty one are told apart: the first sets Fail, the second sets nullState.
  // Neither opens anything.
  lstream none(nullptr);
  EXPECT_EQ(none.IsOpen(), 0);
  EXPECT_EQ(none.Fail(), 1);
  EXPECT_EQ(none.Tell(), 0);
  lstream empty("");
  EXPECT_EQ(empty.nullState, 1);
  EXPECT_EQ(empty.IsOpen(), 0);
  EXPECT_EQ(empty.Tell(), 0);
  lstream closed;
  EXPECT_EQ(closed.IsOpen(), 0);
  unsigned char b[4] = {9, 9, 9, 9};
  // Reading from a stream that is not open leaves the buffer as it was.
  closed.Read(b, 4);
  empty.Read(b, 4);
  EXPECT_EQ(b[0], 9);
}

TEST(ArchiveStreamTest, ADirectoryNamedLikeAnArchiveServesLooseFiles) {
  ArchiveDir dir;
  writers::WriteFileBytes("Graphics.dat/Models/Splot.3ds", TextBytes("loose model"));
  EXPECT_EQ(ReadPath("graphics.dat/models/splot.3ds"), TextBytes("loose model"));
  EXPECT_EQ(ReadPath("graphics.dat\\models\\splot.3ds"), TextBytes("loose model"));
  // A return of 0 means no signature was found; here the name belongs to a directory.
  EXPECT_EQ(FindArchiveSignature("Graphics.dat"), 0u);
}

TEST(ArchiveStreamTest, HeaderTextsOfAnyLengthAreFound) {
  ArchiveDir dir;
  // Lengths chosen around a 1024-byte boundary. With 1007 the signature ends exactly on it (1007 +
  // 17 = 1024), with 1023 the NUL is the last byte before it, and with 1024 the NUL comes just
  // after.
  for (std::size_t n : {std::size_t{0}, std::size_t{1006}, std::size_t{1007}, std::size_t{1023},
                        std::size_t{1024}, std::size_t{3000}}) {
    SCOPED_TRACE(n);
    ArchiveWriterOptions options;
    options.headerText = std::string(n, 'h');
    const std::string name = std::to_string(n) + ".dat";
    MakeArchive(name, {Entry("x", TextBytes("found"))}, options);
    // The value returned is the offset just past the signature, where the first directory record
    // begins.
    EXPECT_EQ(FindArchiveSignature(name.c_str()), n + 17);
    EXPECT_EQ(ReadPath((name + "/x").c_str()), TextBytes("found"));
  }
}

TEST(ArchiveStreamTest, SignatureScanRefusesWhatIsNoArchive) {
  ArchiveDir dir;
  std::vector<unsigned char> archive = BuildArchive({Entry("x", TextBytes("y"))}, {});
  std::vector<unsigned char> badSignature = archive;
  // Flips a single bit inside the signature, leaving the header text and the records intact.
  badSignature[ArchiveWriterOptions{}.headerText.size() + 3] ^= 1;
  writers::WriteFileBytes("bad.dat", badSignature);
  writers::WriteFileBytes("nonul.dat", std::vector<unsigned char>(3000, 'a'));
  writers::WriteFileBytes("empty.dat", {});
  // The block holding the NUL must be whole.
  writers::WriteFileBytes("short.dat",
                          std::vector<unsigned char>(archive.begin(), archive.begin() + 1000));
  for (const char* name : {"bad.dat", "nonul.dat", "empty.dat", "short.dat", "absent.dat"}) {
    EXPECT_EQ(FindArchiveSignature(name), 0u) << name;
    EXPECT_EQ(lstream((std::string(name) + "/x").c_str()).archiveMode, 0) << name;
  }
}

TEST(ArchiveStreamTest, SwitchingArchivesRereadsTheDirectoryAndKeepsOpenStreams) {
  ArchiveDir dir;
  MakeArchive("menu.dat", {Entry("only/menu.txt", TextBytes("first"), kBoth)});
  MakeArchive("graphics.dat", {Entry("g.txt", TextBytes("graphics"))});

  // Opened before the switch and read only at the end, after its archive has been rewritten on
  // disk. It still gives the first content, so an open stream does not depend on the current
  // archive or its file.
  lstream kept("menu.dat/only/menu.txt");
  ASSERT_EQ(kept.archiveMode, 1);
  EXPECT_EQ(ReadPath("graphics.dat/g.txt"), TextBytes("graphics"));
  // This path exists in the previous archive only, so finding it would mean that the old directory
  // was still being searched.
  EXPECT_EQ(lstream("graphics.dat/only/menu.txt").IsOpen(), 0);
  EXPECT_EQ(GetArchiveState().name, "graphics.dat");

  // Rewritten while graphics.dat is the current archive, so the next opening of menu.dat has to
  // read its directory afresh.
  MakeArchive("menu.dat", {Entry("only/menu.txt", TextBytes("second"), kArchiveEntryCompressed)});
  EXPECT_EQ(ReadPath("menu.dat/only/menu.txt"), TextBytes("second"));
  EXPECT_EQ(ReadAll(kept), TextBytes("first"));
}

TEST(ArchiveStreamTest, TheLaterOfTwoEqualPathsWinsAndPathsAreCaseSensitive) {
  ArchiveDir dir;
  MakeArchive("menu.dat", {Entry("p", TextBytes("one")), Entry("P", TextBytes("upper")),
                           Entry("p", TextBytes("two"))});
  EXPECT_EQ(ReadPath("menu.dat/p"), TextBytes("two"));
  EXPECT_EQ(ReadPath("menu.dat/P"), TextBytes("upper"));
}

// Records and data made unsound after writing; each entry must fail alone.
TEST(ArchiveStreamTest, UnsoundEntriesFailWithoutHarm) {
  ArchiveDir dir;
  ArchiveWriterOptions options;
  // Without a header entry the single entry is record 0.
  options.headerEntry = false;
  const std::vector<unsigned char> content = Pattern(300);
  struct Case {
    const char* name;
    std::uint32_t flags;
    // Gets the decoded record and the file's length, and changes the record in place.
    void (*patch)(ArchiveEntry&, std::size_t fileSize);
  };
  // The first row is left unpatched to show that the procedure itself yields a readable entry. In
  // the wrapping row, 0xFFFFFF00 + 300 comes to 44 in 32 bits, so an end computed in that width
  // would look as if it lay inside the file.
  const Case cases[] = {
      {"sound", kBoth, [](ArchiveEntry&, std::size_t) {}},
      {"short inflate", kArchiveEntryCompressed,
       [](ArchiveEntry& e, std::size_t) { e.unpackedSize += 1; }},
      {"long inflate", kArchiveEntryCompressed,
       [](ArchiveEntry& e, std::size_t) { e.unpackedSize -= 1; }},
      {"huge unpacked", kArchiveEntryCompressed,
       [](ArchiveEntry& e, std::size_t) { e.unpackedSize = 0xFFFFFFF0u; }},
      {"plain size mismatch", 0, [](ArchiveEntry& e, std::size_t) { e.unpackedSize += 1; }},
      {"stored beyond file", 0,
       [](ArchiveEntry& e, std::size_t n) {
         // The size alone equals the file's length and looks possible; only offset plus size runs
         // past the end. Both sizes are set alike so that the plain size mismatch is not what
         // fails.
         e.storedSize = e.unpackedSize = static_cast<std::uint32_t>(n);
       }},
      {"offset beyond file", 0,
       [](ArchiveEntry& e, std::size_t n) { e.dataOffset = static_cast<std::uint32_t>(n); }},
      {"offset wraps", 0, [](ArchiveEntry& e, std::size_t) { e.dataOffset = 0xFFFFFF00u; }},
      {"corrupt stream", kArchiveEntryCompressed,
       [](ArchiveEntry& e, std::size_t) { e.dataOffset += 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> file = BuildArchive({Entry("e", content, c.flags)}, options);
    const std::size_t at = RecordOffset(options, 0);
    ArchiveEntry e = ReadRecord(file, at);
    c.patch(e, file.size());
    WriteRecord(file, at, e);
    // The name is the same on every round, so the directory kept from the last one has to be
    // dropped first.
    lstream().CloseArchive();
    writers::WriteFileBytes("broken.dat", file);
    lstream s("broken.dat/e");
    const bool sound = std::strcmp(c.name, "sound") == 0;
    EXPECT_EQ(s.archiveMode, sound ? 1 : 0);
    EXPECT_EQ(s.IsOpen(), sound ? 1 : 0);
  }
}

TEST(ArchiveStreamTest, DirectoryChainsEndOnLoopsAndShortRecords) {
  ArchiveDir dir;
  ArchiveWriterOptions options;
  options.headerEntry = false;
  options.headerText = std::string(2000, 'h');  // a cut file still holds the scanned block whole
  const std::vector<ArchiveWriterEntry> entries = {
      Entry("a", TextBytes("A")), Entry("b", TextBytes("B")), Entry("c", TextBytes("C"))};
  const std::size_t r0 = RecordOffset(options, 0), r1 = RecordOffset(options, 1),
                    r2 = RecordOffset(options, 2);
  struct Case {
    const char* name;
    std::size_t record;
    std::int64_t next;  // new next offset; -1 cuts the file inside record 2
    const char* found;  // entries that must stay readable
  };
  // Next offsets that lead back to a record already read, or into the middle of one, must end the
  // chain while keeping what was read. Record 2 is c, so a loop at record 1 leaves only a and b.
  const Case cases[] = {
      {"loop back to the start", 2, static_cast<std::int64_t>(r0), "abc"},
      {"loop onto itself", 1, static_cast<std::int64_t>(r1), "ab"},
      {"into itself", 1, static_cast<std::int64_t>(r1 + 10), "ab"},
      {"short last record", 2, -1, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> file = BuildArchive(entries, options);
    if (c.next < 0) {
      // Cut inside record 2: the data of every entry is lost, the first records stay.
      file.resize(r2 + 100);
    } else {
      ArchiveEntry e = ReadRecord(file, c.record == 1 ? r1 : r2);
      e.nextEntry = static_cast<std::uint32_t>(c.next);
      WriteRecord(file, c.record == 1 ? r1 : r2, e);
    }
    lstream().CloseArchive();
    writers::WriteFileBytes("chain.dat", file);
    for (const char* p = c.found; *p; ++p) {
      const std::string path = std::string("chain.dat/") + *p;
      lstream s(path.c_str());
      // The cut file has lost the entries' data, so there only the directory can be checked.
      // Subtracting 32 turns the lower-case name into its upper-case content, 'a' into 'A'.
      if (c.next >= 0) {
        EXPECT_EQ(ReadAll(s), TextBytes(std::string(1, static_cast<char>(*p - 32)))) << path;
      }
      // Searches the directory that the opening just above has loaded, even when the stream itself
      // could not be opened.
      EXPECT_NE(FindArchiveEntry(std::string(1, *p).c_str()), nullptr) << path;
    }
    // Exactly the expected records: a loop must not add any of them a second time.
    EXPECT_EQ(GetArchiveState().directory.size(), std::strlen(c.found));
  }
}

TEST(ArchiveStreamTest, APathWithoutItsNulIsCutAt259Bytes) {
  ArchiveDir dir;
  ArchiveWriterOptions options;
  options.headerEntry = false;
  std::vector<unsigned char> file = BuildArchive({Entry("x", TextBytes("long"))}, options);
  const std::size_t at = RecordOffset(options, 0);
  ArchiveEntry e = ReadRecord(file, at);
  // Fills the whole field and leaves no terminator, so the reader has to set its own end.
  std::memset(e.path, 'q', sizeof e.path);
  WriteRecord(file, at, e);
  writers::WriteFileBytes("cut.dat", file);
  const std::string path = "cut.dat/" + std::string(250, 'q');
  // The whole path must stay under 260 characters to be tried in the archive.
  EXPECT_EQ(lstream(path.c_str()).IsOpen(), 0);
  lstream().CloseArchive();
  // The name x is gone from the record, so this opening fails; it is made to load the directory
  // for the checks below.
  ASSERT_EQ(lstream("cut.dat/x").IsOpen(), 0);
  ASSERT_EQ(GetArchiveState().directory.size(), 1u);
  EXPECT_EQ(std::strlen(GetArchiveState().directory.front().path), 259u);
  // Looked up directly, because "cut.dat/" and 259 letters make 267 characters, too long for a
  // stream path.
  EXPECT_NE(FindArchiveEntry(std::string(259, 'q').c_str()), nullptr);
}

TEST(ArchiveStreamTest, ListingSkipsTheHeaderEntryAndGivesKindsAndTimes) {
  ArchiveDir dir;
  // 2020-06-15 12:00:00 UTC as a FILETIME.
  const std::uint64_t fileTime = (1592222400ull + 11644473600ull) * 10000000ull;
  std::vector<ArchiveWriterEntry> entries = {
      Entry("plain", TextBytes("p")), Entry("packed", Pattern(40), kArchiveEntryCompressed),
      Entry("ice", Pattern(20), kArchiveEntryIce), Entry("both", Pattern(30), kBoth)};
  for (auto& e : entries) e.fileTime = fileTime;
  MakeArchive("menu.dat", entries);
  lstream closed;
  EXPECT_EQ(ListArchive(closed), nullptr);

  lstream s("menu.dat/plain");
  ASSERT_EQ(s.archiveMode, 1);
  ArchiveFileInfo* head = ListArchive(s);
  std::vector<std::string> paths;
  // Kinds number the flag combinations in the order the entries were written: neither, compressed,
  // ICE, both.
  const int kinds[] = {0, 1, 2, 3};
  int i = 0;
  for (ArchiveFileInfo* info = head; info != nullptr; info = info->next, ++i) {
    paths.push_back(info->path);
    // Stops before kinds and entries are indexed past their end if the list turns out too long.
    ASSERT_LT(i, 4);
    EXPECT_EQ(info->kind, kinds[i]) << info->path;
    EXPECT_EQ(info->unpackedSize, entries[i].bytes.size());
    EXPECT_EQ(info->year, 2020);
    EXPECT_EQ(info->month, 6);
    // A day of slack covers the difference between UTC and local time.
    EXPECT_NEAR(info->day, 15, 1);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"plain", "packed", "ice", "both"}));
  EXPECT_EQ(GetArchiveState().listing.count, 4);
  EXPECT_EQ(GetArchiveState().listing.tail->path, "both");
  s.Close();
  // The list belongs to the archive state and closing the stream drops it, so head must not be
  // followed after this.
  EXPECT_EQ(GetArchiveState().listing.head, nullptr);
}

// A zlib stream of 1 + 258 x pairs zero bytes in one fixed-Huffman block: a
// literal 0, then pairs copies of 258 bytes at distance 1 (13 bits each), so
// a few megabytes unpack to a gigabyte.
struct ZeroStream {
  writers::Bytes bytes;
  std::uint32_t unpacked;
};
ZeroStream ZeroBomb(std::uint32_t pairs) {
  writers::Bytes out = {0x78, 0x01};
  std::uint32_t buffer = 0;
  int used = 0;
  // Fewer than 8 bits are left over between calls and at most 8 are added, so the 32-bit buffer
  // cannot overflow.
  const auto put = [&](std::uint32_t value, int n) {  // least significant bit first
    buffer |= value << used;
    used += n;
    for (; used >= 8; used -= 8, buffer >>= 8) out.push_back(static_cast<unsigned char>(buffer));
  };
  const auto code = [&](std::uint32_t c, int n) {  // Huffman codes go most significant bit first
    std::uint32_t reversed = 0;
    // Mirrors the lowest n bits, since put sends the lowest bit first: 0x30 over 8 bits, 00110000,
    // becomes 00001100.
    for (int i = 0; i < n; ++i) reversed |= ((c >> i) & 1u) << (n - 1 - i);
    put(reversed, n);
  };
  put(1, 1);          // the last block
  put(1, 2);          // fixed codes
  code(0x30, 8);      // literal 0
  for (std::uint32_t i = 0; i < pairs; ++i) {
    code(0xC5, 8);    // length 258
    code(0, 5);       // distance 1
  }
  code(0, 7);         // end of block
  // Fills the last byte with zero bits, because the checksum has to start on a byte boundary.
  if (used > 0) put(0, 8 - used);
  // Has to stay within 32 bits. The largest use has 4161790 pairs, giving 1073741821, just under 1
  // GiB.
  const std::uint32_t n = 1 + 258 * pairs;
  // Adler-32 without a pass over the data: the low sum stays at its starting value 1 when every
  // byte is 0, and the high sum gains 1 per byte, giving n modulo 65521. It is stored with the
  // high byte first.
  const std::uint32_t adler = (n % 65521u) << 16 | 1u;  // every byte 0
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(adler >> shift));
  return {out, n};
}

// The highest resident size so far, in kilobytes on Linux. It never falls, so only the difference
// between two readings says anything about the code in between.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ArchiveStreamTest, AnEntryUnpackingPastTheAssetLimitFailsInBoundedMemory) {
  ArchiveDir dir;
  const ZeroStream small = ZeroBomb(8000);             // 2 MB
  const ZeroStream huge = ZeroBomb((1u << 30) / 258);  // 1 GiB from 6.8 MB
  ASSERT_GT(huge.unpacked, static_cast<std::uint64_t>(kMaxAssetBytes));
  ASSERT_LT(huge.bytes.size(), 8u << 20);
  std::vector<ArchiveWriterEntry> entries;
  for (const auto& [name, stream] : {std::pair{"small", &small}, std::pair{"huge", &huge}}) {
    ArchiveWriterEntry e = Entry(name, stream->bytes, kArchiveEntryCompressed);
    // The bytes are already a zlib stream, so the writer must not pack them again, and the true
    // unpacked size has to be given separately.
    e.prepacked = true;
    e.unpackedSizeOverride = stream->unpacked;
    entries.push_back(std::move(e));
  }
  MakeArchive("bomb.dat", entries);

  // The stream itself is sound: below the limit it unpacks.
  {
    // Rules out a malformed stream as the cause when the larger one, made by the same function, is
    // refused.
    lstream s("bomb.dat/small");
    ASSERT_EQ(s.archiveMode, 1);
    EXPECT_EQ(ReadAll(s), std::vector<unsigned char>(small.unpacked, 0));
  }
  // Taken after both streams and the archive are built, so their memory is already part of the
  // baseline.
  const long before = PeakKilobytes();
  testing::internal::CaptureStderr();
  // The second attempt must fail like the first but add no further line to standard error.
  for (int i = 0; i < 2; ++i) {
    lstream s("bomb.dat/huge");
    EXPECT_EQ(s.archiveMode, 0);
    EXPECT_EQ(s.IsOpen(), 0);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  // The limit is 64 MiB, far below the gigabyte that a full unpacking would take.
  EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "kilobytes of peak growth";
  // One line, naming the archive and the entry.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("bomb.dat"), std::string::npos) << said;
  EXPECT_NE(said.find("huge"), std::string::npos) << said;
}

// Archives that are not used for their paths are named once on standard
// error with the reason; loose folders and sound archives say nothing.
TEST(ArchiveStreamTest, RefusedAndDamagedArchivesAreNamedOnce) {
  ArchiveDir dir;
  ArchiveWriterOptions options;
  options.headerEntry = false;
  const std::vector<ArchiveWriterEntry> entries = {Entry("a", TextBytes("A")), Entry("b", TextBytes("B"))};
  const std::vector<unsigned char> archive = BuildArchive(entries, options);
  std::vector<unsigned char> unsigned_ = archive;
  unsigned_[options.headerText.size() + 3] ^= 1;
  writers::WriteFileBytes("unsigned.dat", unsigned_);
  std::vector<unsigned char> looped = archive;
  ArchiveEntry last = ReadRecord(looped, RecordOffset(options, 1));
  // Points the last record back at the first, so both entries stay readable but the chain never
  // ends by itself.
  last.nextEntry = static_cast<std::uint32_t>(RecordOffset(options, 0));
  WriteRecord(looped, RecordOffset(options, 1), last);
  writers::WriteFileBytes("looped.dat", looped);
  writers::WriteFileBytes("sound.dat", archive);
  // Makes folder.dat a directory, the loose-folder case that must stay silent.
  writers::WriteFileBytes("folder.dat/a", TextBytes("loose"));
  struct Case {
    const char* archive;
    const char* reason;  // a word of the line, or null for silence
  };
  const Case cases[] = {{"unsigned.dat", "signature"}, {"looped.dat", "loops"},
                        {"sound.dat", nullptr}, {"folder.dat", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    testing::internal::CaptureStderr();
    for (const char* inner : {"a", "b", "a"}) {
      // With the directory read again on each of the three openings, a single line proves that the
      // message itself is remembered, not merely that the archive was read once.
      lstream().CloseArchive();  // every opening reads the archive again
      lstream s((std::string(c.archive) + "/" + inner).c_str());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.reason == nullptr) {
      EXPECT_EQ(said, "");
      continue;
    }
    // Counts newlines, so a reason spread over two lines would fail as well as a repeated one.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(c.archive), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
  }
}

}  // namespace

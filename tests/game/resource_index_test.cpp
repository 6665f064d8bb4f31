/*
 * Builds resource index files in memory, loads them through ResourceIndex and checks the level and
 * model records that come back. A file is a run of 12-byte tags, where a level or model tag is
 * followed by its fixed-width text fields and an end tag stops the reading. Helpers join, cut or
 * leave open the encoder's output to make the odd files, and LoadBytes passes them through a
 * scratch directory. Load returns 1 once a file could be read, even a cut one, so the counts tell
 * how much was understood.
 */
#include "game/level/resource_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/archive_entry.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/archive_writer.h"
#include "tools/writers/level_files_writer.h"

namespace {

using writers::Bytes;
using writers::EncodeResourceIndex;
using writers::LevelRecordData;
using writers::ModelRecordData;

// Width of a tag in bytes: the 11 letters of "RESOURCEEOF" and a terminator fill it exactly.
constexpr std::size_t kTag = 12;

// The records without the closing "RESOURCEEOF" tag.
Bytes Unclosed(const std::vector<LevelRecordData>& levels, const std::vector<ModelRecordData>& models) {
  Bytes b = EncodeResourceIndex(levels, models);
  // The end tag is the last 12 bytes of the encoder's output. With it gone, records appended
  // afterwards are still reached by the loader.
  b.erase(b.end() - long(kTag), b.end());
  return b;
}

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// Makes a bare tag with no fields behind it, padded to the full width so that whatever is appended
// next stays aligned.
Bytes Tag(const char* text) {
  Bytes b;
  writers::PutField(b, text, kTag);
  return b;
}

struct Loaded {
  int result;
  ResourceIndex index;
};

// The scratch directory is gone when this returns, so the index must answer later queries from
// memory and not from the file.
void LoadBytes(const Bytes& bytes, Loaded& out) {
  ScratchDir dir;
  dir.Write("resource.dat", bytes.data(), bytes.size());
  out.result = out.index.Load(dir.File("resource.dat").c_str(), nullptr);
}

// An unknown tag and an empty one are each stepped over by 12 bytes without ending the read.
// Levels and models are numbered separately in file order, so bunker and gloomy become levels 0
// and 1 although a model lies between them. The first end tag closes the list, which is why
// "after/" does not make a third level.
TEST(ResourceIndex, KeepsFileOrderAcrossOtherTags) {
  Bytes b = Unclosed({{"bunker/", "bunker/tex/", "third", "fourth"}}, {});
  Append(b, Tag("SOMETHING"));
  Append(b, Unclosed({}, {{"models/male1/", "Man"}}));
  Append(b, Tag(""));
  Append(b, EncodeResourceIndex({{"gloomy/", "gloomy/tex/", "", ""}}, {{"models/female1/", "Woman"}}));
  Append(b, EncodeResourceIndex({{"after/", "after/", "", ""}}, {}));  // past the end tag

  Loaded l;
  LoadBytes(b, l);
  ASSERT_EQ(l.result, 1);
  ASSERT_EQ(l.index.LevelCount(), 2);
  ASSERT_EQ(l.index.ModelCount(), 2);
  ResourceLevelRecord level;
  l.index.LevelRecord(&level, 0);
  EXPECT_STREQ(level.directory, "bunker/");
  EXPECT_STREQ(level.textureDirectory, "bunker/tex/");
  EXPECT_STREQ(level.third, "third");
  EXPECT_STREQ(level.fourth, "fourth");
  l.index.LevelRecord(&level, 1);
  EXPECT_STREQ(level.directory, "gloomy/");
  ResourceModelRecord model;
  l.index.ModelRecord(&model, 0);
  EXPECT_STREQ(model.directory, "models/male1/");
  EXPECT_STREQ(model.name, "Man");
  l.index.ModelRecord(&model, 1);
  EXPECT_STREQ(model.name, "Woman");
}

TEST(ResourceIndex, FileEndingEarly) {
  const Bytes whole = Unclosed({{"a/", "a/t/", "", ""}, {"b/", "b/t/", "", ""}}, {{"m/", "n"}});
  // A level takes 12 + 4 * 64 = 268 bytes and a model 12 + 2 * 64 = 140, so the whole sequence is
  // 2 * 268 + 140 = 676 bytes.
  const std::size_t levelRecord = kTag + 4 * 64, modelRecord = kTag + 2 * 64;
  struct Case {
    std::size_t length;
    int levels, models;
  };
  // A record counts only when all its bytes are there. At 675 bytes the model lacks its last byte
  // and is dropped; at 676 it counts, though no end tag follows. An early end is not an error, so
  // the result stays 1 even for 0 bytes.
  const Case cases[] = {
      {0, 0, 0},
      {5, 0, 0},                                          // inside the first tag
      {kTag + 100, 0, 0},                                 // inside the first record
      {levelRecord, 1, 0},
      {2 * levelRecord + 3, 2, 0},                        // inside a tag
      {2 * levelRecord + modelRecord - 1, 2, 0},          // one byte short
      {2 * levelRecord + modelRecord, 2, 1},              // no end tag
  };
  for (const Case& c : cases) {
    Loaded l;
    LoadBytes(Bytes(whole.begin(), whole.begin() + long(c.length)), l);
    EXPECT_EQ(l.result, 1) << c.length;
    EXPECT_EQ(l.index.LevelCount(), c.levels) << c.length;
    EXPECT_EQ(l.index.ModelCount(), c.models) << c.length;
  }
}

// A path that cannot be read as a file gives 0 and leaves the index empty. Asking for a record
// outside the range blanks the caller's struct instead of leaving old text in it.
TEST(ResourceIndex, MissingFileAndRecordsOutOfRange) {
  ScratchDir dir;
  ResourceIndex index;
  EXPECT_EQ(index.Load(dir.File("none.dat").c_str(), nullptr), 0);
  EXPECT_EQ(index.Load(dir.Path().c_str(), nullptr), 0);  // a directory
  EXPECT_EQ(index.LevelCount(), 0);

  Loaded l;
  LoadBytes(EncodeResourceIndex({{"a/", "a/", "", ""}}, {{"m/", "n"}}), l);
  ResourceLevelRecord level;
  // Filling the struct with 'x' makes the check meaningful: the strings can only compare equal to
  // "" if the call wrote to them.
  std::memset(&level, 'x', sizeof level);
  // One level was loaded, so index 1 is the first past the end.
  for (int i : {-1, 1, 1000}) {
    l.index.LevelRecord(&level, i);
    EXPECT_STREQ(level.directory, "") << i;
    EXPECT_STREQ(level.fourth, "") << i;
  }
  ResourceModelRecord model;
  std::memset(&model, 'x', sizeof model);
  l.index.ModelRecord(&model, 1);
  EXPECT_STREQ(model.name, "");
}

// Both fields use all 64 bytes without a terminator. The last byte gives way to one, leaving 63
// characters, so the name cannot run into the directory's text or past the struct.
TEST(ResourceIndex, FieldWithoutNulIsEndedWithinIt) {
  Bytes b = Tag("MODELHEADER");
  b.insert(b.end(), 64, 'd');
  b.insert(b.end(), 64, 'n');
  Loaded l;
  LoadBytes(b, l);
  ASSERT_EQ(l.index.ModelCount(), 1);
  ResourceModelRecord model;
  l.index.ModelRecord(&model, 0);
  EXPECT_EQ(std::string(model.directory), std::string(63, 'd'));
  EXPECT_EQ(std::string(model.name), std::string(63, 'n'));
}

// A second Load does not add to the first: after two levels and a model, the new file leaves one
// level and no models.
TEST(ResourceIndex, LoadReplacesAndClearEmpties) {
  ScratchDir dir;
  const Bytes two = EncodeResourceIndex({{"a/", "", "", ""}, {"b/", "", "", ""}}, {{"m/", "n"}});
  dir.Write("two.dat", two.data(), two.size());
  const Bytes one = EncodeResourceIndex({{"c/", "", "", ""}}, {});
  dir.Write("one.dat", one.data(), one.size());
  ResourceIndex index;
  ASSERT_EQ(index.Load(dir.File("two.dat").c_str(), nullptr), 1);
  ASSERT_EQ(index.Load(dir.File("one.dat").c_str(), nullptr), 1);
  EXPECT_EQ(index.LevelCount(), 1);
  EXPECT_EQ(index.ModelCount(), 0);
  index.Clear();
  EXPECT_EQ(index.LevelCount(), 0);
}

// The loaded path names the archive first and the entry inside it after that. It is relative, so
// the test relies on the scratch directory being the current one.
TEST(ResourceIndex, ReadsFromAnArchive) {
  ScratchDir dir(ScratchDir::kEnter);
  ArchiveWriterEntry entry;
  entry.path = "index/resource.dat";
  entry.bytes = EncodeResourceIndex({{"bunker/", "bunker/", "", ""}}, {{"models/male2/", "Man"}});
  // With both flags set the entry is not stored as plain bytes, so finding the model shows that
  // Load goes through the archive's decoding.
  entry.flags = kArchiveEntryIce | kArchiveEntryCompressed;
  ASSERT_TRUE(WriteArchive(dir.File("levels.dat"), {entry}, ArchiveWriterOptions()));
  ResourceIndex index;
  ASSERT_EQ(index.Load("levels.dat/index/resource.dat", nullptr), 1);
  ASSERT_EQ(index.ModelCount(), 1);
  ResourceModelRecord model;
  index.ModelRecord(&model, 0);
  EXPECT_STREQ(model.directory, "models/male2/");
}

}  // namespace

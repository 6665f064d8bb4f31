/*
 * Builds a small data kit in one scratch directory, has WriteSeedFiles turn it into fuzzing seeds
 * in another, and compares the two. A second test points it at a kit that is not there.
 */
#include "tools/fuzzseed/seed_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/archive_entry.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/archive_writer.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzSeeds, LooseFilesArchiveEntriesArchivesAndRecords) {
  ScratchDir kit, out;
  ArchiveWriterEntry a, b;
  a.path = "models/box.3ds";
  a.bytes = {1, 2, 3};
  // The entry is stored encoded, yet its seed below must equal the plain bytes, so entries are
  // decoded on the way out, while the archive itself is copied byte for byte.
  a.flags = kArchiveEntryIce | kArchiveEntryCompressed;
  b.path = "sound/beep.wav";
  b.bytes = {4, 5};
  ASSERT_TRUE(WriteArchive(kit.File("graphics.dat"), {a, b}, ArchiveWriterOptions()));
  fs::create_directories(kit.File("data/mnu"));
  ASSERT_TRUE(kit.Write("data/mnu/splash.jpg", std::string("jpeg")));

  ASSERT_TRUE(fuzzseed::WriteSeedFiles(kit.Path(), out.Path()));
  EXPECT_EQ(out.Read("files/graphics.dat/models/box.3ds"), a.bytes);
  EXPECT_EQ(out.Read("files/graphics.dat/sound/beep.wav"), b.bytes);
  EXPECT_EQ(out.Read("files/data/mnu/splash.jpg"), (std::vector<unsigned char>{'j', 'p', 'e', 'g'}));
  EXPECT_EQ(out.Read("archives/graphics.dat"), kit.Read("graphics.dat"));
  for (const char* rec : {"player.rec", "weapon.rec", "arena.rec", "keyboard.rec", "states.rec"})
    EXPECT_GT(out.Read(std::string("records/") + rec).size(), 4u) << rec;
  EXPECT_FALSE(out.Exists("files/graphics.dat/the lstream header"));
}

TEST(FuzzSeeds, AMissingKitFails) {
  ScratchDir out;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fuzzseed::WriteSeedFiles(out.File("none"), out.Path()));
  // Fetching the captured text also ends the capture, so stderr works again for later tests.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no data kit"), std::string::npos);
}

}  // namespace

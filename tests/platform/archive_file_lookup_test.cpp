/*
 * Checks how a requested path is matched to a file on a case-sensitive disk, first through
 * ResolveFilePath alone and then through lstream. Components are matched one at a time, either
 * slash separates them, and the result is a path in the disk's own spelling.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/text1251.h"
#include "platform/file_lookup.h"
#include "platform/lstream.h"
#include "tests/platform/archive_scratch.h"

namespace {

TEST(FileLookupTest, ResolvesComponentsIgnoringCase) {
  ArchiveDir dir;
  writers::WriteFileBytes("Data/Mnu/Splashe.JPG", TextBytes("x"));
  writers::WriteFileBytes("exact/a.txt", TextBytes("x"));
  // Two names differing only in case, to exercise the choice between candidates.
  writers::WriteFileBytes("exact/A.txt", TextBytes("y"));
  const struct {
    const char* asked;
    const char* found;
  } cases[] = {
      {"Data/Mnu/Splashe.JPG", "Data/Mnu/Splashe.JPG"},
      {"data/mnu/splashe.jpg", "Data/Mnu/Splashe.JPG"},
      {"data\\mnu\\splashe.jpg", "Data/Mnu/Splashe.JPG"},
      {"DATA\\MNU/SPLASHE.jpg", "Data/Mnu/Splashe.JPG"},
      {"exact/a.txt", "exact/a.txt"},  // the exact name wins
      {"EXACT/a.TXT", "exact/A.txt"},  // several matches: the smallest name
      {"data/missing/splashe.jpg", "Data/missing/splashe.jpg"},
      {"nothing\\here", "nothing/here"},
      {"./data/mnu/splashe.jpg", "./Data/Mnu/Splashe.JPG"},
      {"data/mnu/", "Data/Mnu"},
      {"", ""},
  };
  // For EXACT/a.TXT neither file matches exactly, and A.txt wins because 'A' (65) sorts before 'a'
  // (97). Once a component is missing, the rest is kept as asked, with backslashes turned into
  // slashes.
  for (const auto& c : cases) EXPECT_EQ(ResolveFilePath(c.asked), c.found) << c.asked;

  const std::string absolute = dir.Path() + "/DATA/mnu/splashe.jpg";
  EXPECT_EQ(ResolveFilePath(absolute), dir.Path() + "/Data/Mnu/Splashe.JPG");
}

TEST(FileLookupTest, PlainStreamsFindLooseFilesByTheirLinuxNames) {
  ArchiveDir dir;
  writers::WriteFileBytes("Data/Mnu/Splashe.jpg", TextBytes("splash"));
  EXPECT_EQ(ReadPath("data\\mnu\\SPLASHE.JPG"), TextBytes("splash"));
  EXPECT_EQ(ReadPath("data/mnu/splashe.jpg"), TextBytes("splash"));
  lstream missing("data/mnu/splasha.jpg");
  EXPECT_FALSE(missing.IsOpen());
  // Paths are 1251 bytes; their files carry UTF-8 names.
  writers::WriteFileBytes("Данные/Файл.txt", TextBytes("cyrillic"));
  // The request is in 1251 bytes while the file was written under a UTF-8 name, so this opens only
  // if the path is converted on the way.
  EXPECT_EQ(ReadPath(W1251("Данные\\Файл.txt")), TextBytes("cyrillic"));
  // A directory is not a file.
  lstream directory("data/mnu");
  EXPECT_FALSE(directory.IsOpen());
}

}  // namespace

// Skin styles read from a model directory holding some of the skin files.
#include "game/players/skin_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/text1251.h"
#include "tests/support/scratch_dir.h"

namespace {

// A working directory whose "graphics.dat/models/test/" folder holds the
// named files as plain files (no archive of that name exists).
struct SkinFolder {
  // The member dir is initialised before this body runs, although it is declared below it, so its
  // path is ready for use here.
  explicit SkinFolder(std::initializer_list<const char*> files) {
    std::filesystem::create_directories(dir.Path() + "/graphics.dat/models/test");
    // The content is a single letter and no image, so Load can only go by whether a file exists.
    // Each stream is a temporary and closes its file at once.
    for (const char* f : files) std::ofstream(dir.Path() + "/graphics.dat/models/test/" + f) << "x";
  }
  // The directory is also entered, which lets relative paths starting with "graphics.dat/" resolve
  // inside it.
  ScratchDir dir{ScratchDir::kEnter};
};

TEST(SkinStyleSet, TakesTheSkinsThatExistAndCountsUpToTheLastLetterFound) {
  // The first letter picks the skin: a is index 0, b is 1 and c is 2. No file starts with b, yet
  // the count is 3, because it reaches up to the last letter found and not the number of skins
  // present.
  SkinFolder folder({"ared.jpg", "ablue.jpg", "cneut.jpg"});
  SkinStyleSet set;
  set.Load(2, nullptr, "models/test/", W1251("Мужчина 1"));
  const SkinStyle& s = set.styles[2];
  EXPECT_EQ(s.skinCount, 3);
  EXPECT_EQ(s.skins[0].redPresent, 1);
  EXPECT_EQ(s.skins[0].bluePresent, 1);
  EXPECT_EQ(s.skins[0].neutralPresent, 0);
  EXPECT_STREQ(s.skins[0].redPath, "graphics.dat/models/test/ared.jpg");
  EXPECT_STREQ(s.skins[0].bluePath, "graphics.dat/models/test/ablue.jpg");
  EXPECT_STREQ(s.skins[0].neutralPath, "");
  // A sum of 0 means that none of the three variants is present, so the gap at b stays as an empty
  // entry.
  EXPECT_EQ(s.skins[1].redPresent + s.skins[1].bluePresent + s.skins[1].neutralPresent, 0);
  EXPECT_EQ(s.skins[2].neutralPresent, 1);
  EXPECT_EQ(s.skins[2].redPresent, 0);
  EXPECT_STREQ(s.skins[2].neutralPath, "graphics.dat/models/test/cneut.jpg");
  EXPECT_STREQ(s.directory, "models/test/");
  EXPECT_STREQ(s.name, W1251("Мужчина 1"));
  // The other styles are untouched.
  EXPECT_EQ(set.styles[0].skinCount, 0);
  EXPECT_STREQ(set.styles[0].directory, "");
}

TEST(SkinStyleSet, TheNameBeginningGivesTheSex) {
  SkinFolder folder({});
  struct Case {
    const char* name;
    // Where a name should set the sex, the value before is the opposite one, so a Load that did
    // nothing would fail. Where it should not, the value must survive: "Женщин" is enough to set
    // 1, but "Женщ" leaves the 0.
    int before, sex;
  } cases[] = {
      {W1251("Женщина 2"), 0, 1}, {W1251("Женщин"), 0, 1}, {W1251("Мужчина 1"), 1, 0},
      {W1251("Мужч"), 1, 0},      {W1251("Женщ"), 0, 0},   {W1251("Муж"), 1, 1},
      {"Robot", 1, 1},
  };
  for (const Case& c : cases) {
    SkinStyleSet set;
    set.styles[0].sex = c.before;
    set.Load(0, nullptr, "models/test/", c.name);
    EXPECT_EQ(set.styles[0].sex, c.sex) << host::ToUtf8(c.name);
    EXPECT_EQ(set.styles[0].skinCount, 0);
  }
}

TEST(SkinStyleSet, IgnoresIndexesOutsideTheSetAndPathsLongerThanTheirField) {
  SkinFolder folder({"ared.jpg"});
  SkinStyleSet set;
  // The indexes cover one below the range, the first one past its end and one far outside.
  for (int index : {-1, 4, 1000}) set.Load(index, nullptr, "models/test/", W1251("Мужчина 1"));
  for (const SkinStyle& s : set.styles) {
    EXPECT_EQ(s.skinCount, 0);
    EXPECT_STREQ(s.name, "");
  }

  // "graphics.dat/" + directory + "ared.jpg" one byte longer than a field holds.
  std::string deep = "models/test/";
  std::string padding;
  while (("graphics.dat/" + deep + padding + "/ared.jpg").size() < std::size_t(kSkinPathSize)) padding += "d";
  // The finished path now has exactly kSkinPathSize characters, which leaves no room for the
  // terminating zero.
  deep += padding + "/";
  std::filesystem::create_directories(folder.dir.Path() + "/graphics.dat/" + deep);
  // The file really exists, so only the length of its path can keep the skin from being counted.
  std::ofstream(folder.dir.Path() + "/graphics.dat/" + deep + "ared.jpg") << "x";
  set.Load(1, nullptr, deep.c_str(), W1251("Мужчина 2"));
  EXPECT_EQ(set.styles[1].skinCount, 0);
  EXPECT_EQ(set.styles[1].skins[0].redPresent, 0);
  // One byte shorter fits.
  deep.erase(deep.size() - 2, 1);
  // One d before the final slash is gone, so this is a new directory that needs its own file.
  std::filesystem::create_directories(folder.dir.Path() + "/graphics.dat/" + deep);
  std::ofstream(folder.dir.Path() + "/graphics.dat/" + deep + "ared.jpg") << "x";
  set.Load(1, nullptr, deep.c_str(), W1251("Мужчина 2"));
  EXPECT_EQ(set.styles[1].skinCount, 1);
  // The longest path that fits is kSkinPathSize - 1 characters plus the zero, stored without being
  // cut.
  EXPECT_EQ(std::string(set.styles[1].skins[0].redPath).size(), std::size_t(kSkinPathSize - 1));
}

}  // namespace

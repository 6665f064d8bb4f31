/*
 * Exercises the texture list as a doubly linked list, as a lookup by name and as a loader.
 * Textures come either from Owned, which frees them itself, or from TGA files that WriteTga puts
 * in a scratch directory and the list then loads. Clearing the list leaves the textures alive, so
 * tests that load files delete the results by hand. The death tests run the path for a missing
 * file in a child process and match its message and exit code.
 */
#include "engine/texture_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/texture.h"
#include "tests/platform/codec_test_files.h"
#include "tests/support/recording_device.h"
#include "tools/writers/tga_writer.h"

namespace {

// Textures owned by the test; the list only points at them.
struct Owned {
  // Growing the vector moves the unique_ptrs and not the textures, so pointers handed out by Make
  // stay good as long as Owned lives.
  std::vector<std::unique_ptr<Texture>> textures;
  Texture* Make(const char* name) {
    textures.emplace_back(Texture::Blank(name, 4, 4, IMG_ARGB8888, 0));
    return textures.back().get();
  }
};

TEST(TextureListTest, NewTexturesGoToTheHead) {
  // Declared before the list and so destroyed after it, which means no node outlives its texture.
  Owned owned;
  TextureList list;
  EXPECT_EQ(list.ToArray(), nullptr);
  Texture* a = owned.Make("a.tga");
  Texture* b = owned.Make("b.tga");
  list.Add(a);
  list.Add(b);
  EXPECT_EQ(list.count, 2);
  // The array follows list order and ends in null. The caller frees the array itself with
  // delete[], not the textures through it.
  Texture** array = list.ToArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array[0], b);
  EXPECT_EQ(array[1], a);
  EXPECT_EQ(array[2], nullptr);
  delete[] array;
  EXPECT_EQ(list.tail->object, a);
  EXPECT_EQ(list.head->next->previous, list.head);
}

TEST(TextureListTest, FindComparesNamesByteForByte) {
  Owned owned;
  TextureList list;
  Texture* first = owned.Make("Wall.tga");
  Texture* second = owned.Make("Wall.tga");
  list.Add(first);
  list.Add(second);
  EXPECT_EQ(list.Find("Wall.tga"), second);  // the first from the head
  EXPECT_EQ(list.Find("wall.tga"), nullptr);
  EXPECT_EQ(list.Find("Wall"), nullptr);
  EXPECT_EQ(list.Find(nullptr), nullptr);
  // A cached name is served without loading anything.
  EXPECT_EQ(list.Get("Wall.tga", 0), second);
  EXPECT_EQ(list.Load("Wall.tga"), second);
  EXPECT_EQ(list.count, 2);
}

TEST(TextureListTest, ClearFreesTheNodesButNotTheTextures) {
  Owned owned;
  TextureList list;
  Texture* t = owned.Make("t");
  list.Add(t);
  list.Clear();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(t->width, 4);  // still alive
}

TEST(TextureListTest, UploadAllUploadsEveryTexture) {
  Owned owned;
  TextureList list;
  list.Add(owned.Make("a"));
  list.Add(owned.Make("b"));
  // A null device has to be tolerated; the two creates counted below come from the second call
  // alone.
  list.UploadAll(nullptr);
  RecordingDevice device;
  list.UploadAll(&device);
  EXPECT_EQ(device.textures.creates, 2);
  EXPECT_TRUE(device.textures.IsOnDevice(owned.textures[0].get()));
  EXPECT_TRUE(device.textures.IsOnDevice(owned.textures[1].get()));
}

// A TGA file of w x h opaque pixels in a scratch directory.
std::string WriteTga(const codec_test::ScratchDir& dir, const char* name, int w, int h,
                     int bits) {
  // The encoder is given four bytes per pixel whatever the depth of the file, and the cast makes
  // the product a size_t.
  std::vector<unsigned char> bgra(static_cast<std::size_t>(w) * h * 4, 0x80);
  writers::TgaOptions options;
  options.bitsPerPixel = bits;
  const std::string path = dir.File(name);
  EXPECT_TRUE(writers::WriteFileBytes(path, writers::EncodeTga(w, h, bgra, options)));
  return path;
}

TEST(TextureListTest, LoadMakesMipMappedTexturesOnceEach) {
  codec_test::ScratchDir dir;
  const std::string rgb = WriteTga(dir, "rgb.tga", 20, 10, 24);
  const std::string rgba = WriteTga(dir, "rgba.tga", 4, 4, 32);
  TextureList list;
  Texture* t = list.Load(rgb.c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->format, IMG_RGB565);  // 24 bits become 16
  EXPECT_EQ(t->flags, 3u);
  // The larger side, 20, is rounded down to the power of two 16, and the height of 10 is brought
  // to the same 16.
  EXPECT_EQ(t->width, 16);
  EXPECT_EQ(t->pixelCount, 341);  // 16 x 16 down to 1 x 1
  EXPECT_STREQ(t->name.CStr(), rgb.c_str());
  EXPECT_EQ(list.Load(rgb.c_str()), t);
  Texture* kept = list.Load(rgba.c_str());
  EXPECT_EQ(kept->format, IMG_ARGB8888);
  EXPECT_EQ(list.count, 2);
  // Nothing else frees loaded textures, so they are deleted through the array, whose null entry
  // stops the loop.
  Texture** all = list.ToArray();
  for (Texture** p = all; *p != nullptr; ++p) delete *p;
  delete[] all;
}

TEST(TextureListTest, GetLoadsEachNameOnceAndComparesCase) {
  codec_test::ScratchDir dir;
  const std::string path = WriteTga(dir, "wall.tga", 8, 8, 32);
  TextureList list;
  Texture* t = list.Get(path.c_str(), 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->flags, 1u);
  EXPECT_EQ(t->pixelCount, 64);  // no mip chain without flag bit 1
  EXPECT_EQ(list.Get(path.c_str(), 1), t);
  EXPECT_EQ(list.count, 1);
  // Another spelling is another entry, even where the file system finds the
  // same file.
  std::string upper = path;
  // Swaps only the last eight characters, the length of "wall.tga", and leaves the directory part
  // as it was.
  upper.replace(upper.size() - 8, 8, "WALL.TGA");
  Texture* other = list.Get(upper.c_str(), 1);
  EXPECT_NE(other, t);
  EXPECT_EQ(list.count, 2);
  delete t;
  delete other;
}

TEST(TextureListDeathTest, MissingFilesEndTheProgram) {
  // The threadsafe style runs the test binary afresh for the child instead of carrying on from a
  // bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The message goes to stdout while death tests match stderr, so the child first points stdout at
  // stderr.
  EXPECT_EXIT(
      {
        std::freopen("/dev/stderr", "w", stdout);
        TextureList list;
        list.Load("models/none.tga");
      },
      testing::ExitedWithCode(1), "^VORN: File \"models/none.tga\" not found.\n$");
  EXPECT_EXIT(
      {
        std::freopen("/dev/stderr", "w", stdout);
        TextureList list;
        list.Get("hud/none.tga", 1);
      },
      testing::ExitedWithCode(1), "^VORN: File \"hud/none.tga\" not found.\n$");
}

}  // namespace

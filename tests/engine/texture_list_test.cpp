#include "engine/texture_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/texture.h"
#include "tests/support/recording_device.h"

namespace {

// Textures owned by the test; the list only points at them.
struct Owned {
  std::vector<std::unique_ptr<Texture>> textures;
  Texture* Make(const char* name) {
    textures.emplace_back(Texture::Blank(name, 4, 4, IMG_ARGB8888, 0));
    return textures.back().get();
  }
};

TEST(TextureListTest, NewTexturesGoToTheHead) {
  Owned owned;
  TextureList list;
  EXPECT_EQ(list.ToArray(), nullptr);
  Texture* a = owned.Make("a.tga");
  Texture* b = owned.Make("b.tga");
  list.Add(a);
  list.Add(b);
  EXPECT_EQ(list.count, 2);
  Texture** array = list.ToArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array[0], b);
  EXPECT_EQ(array[1], a);
  EXPECT_EQ(array[2], nullptr);
  delete[] array;
  EXPECT_EQ(list.tail->texture, a);
  EXPECT_EQ(list.head->next->prev, list.head);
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
  list.UploadAll(nullptr);
  RecordingDevice device;
  list.UploadAll(&device);
  EXPECT_EQ(device.textures.creates, 2);
  EXPECT_TRUE(device.textures.IsOnDevice(owned.textures[0].get()));
  EXPECT_TRUE(device.textures.IsOnDevice(owned.textures[1].get()));
}

TEST(TextureListDeathTest, MissingFilesEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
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

/*
 * Checks that PackBuffer writes exactly what zlib's compress2 writes at the level its mode stands
 * for, and that UnpackBuffer restores the content. Both return the number of bytes produced, with
 * 0 meaning failure, and the caller supplies buffers sized beforehand.
 */
#include "platform/archive_compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "tests/platform/archive_scratch.h"

namespace {

TEST(ArchiveCompressionTest, PackModesPickTheirZlibLevels) {
  const std::vector<unsigned char> content = Pattern(50000);
  const struct {
    int mode;
    int level;
  } cases[] = {{0, Z_DEFAULT_COMPRESSION}, {1, 9}, {2, 1}, {3, 9}, {-1, 9}};
  // Modes outside 0 to 2 fall back to level 9, as 3 and -1 show.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<unsigned char> packed(PackBound(content.size()));
    const std::uint32_t n = PackBuffer(content.data(), packed.data(),
                                       static_cast<std::uint32_t>(content.size()), c.mode);
    ASSERT_GT(n, 0u);
    packed.resize(n);
    std::vector<unsigned char> reference(compressBound(content.size()));
    uLongf length = reference.size();
    ASSERT_EQ(compress2(reference.data(), &length, content.data(), content.size(), c.level), Z_OK);
    reference.resize(length);
    // Equal bytes mean that nothing is added around the zlib stream.
    EXPECT_EQ(packed, reference);

    std::vector<unsigned char> back(content.size());
    EXPECT_EQ(UnpackBuffer(packed.data(), back.data(), n, static_cast<std::uint32_t>(back.size())),
              content.size());
    EXPECT_EQ(back, content);
  }
}

TEST(ArchiveCompressionTest, UnpackFailsOnBadStreamsAndShortRoom) {
  const std::vector<unsigned char> content = Pattern(4000);
  std::vector<unsigned char> packed(PackBound(content.size()));
  const std::uint32_t n = PackBuffer(content.data(), packed.data(), 4000, 0);
  std::vector<unsigned char> back(content.size() + 10);
  // The room given must hold the whole content of 4000 bytes; one byte less yields 0, not a
  // partial count.
  EXPECT_EQ(UnpackBuffer(packed.data(), back.data(), n, 3999), 0u);      // too little room
  EXPECT_EQ(UnpackBuffer(packed.data(), back.data(), n, 4010), 4000u);   // room to spare
  EXPECT_EQ(UnpackBuffer(packed.data(), back.data(), n - 1, 4000), 0u);  // cut stream
  // The damage stays in the buffer, so the intact-stream checks have to come before it.
  packed[0] ^= 0xFF;
  EXPECT_EQ(UnpackBuffer(packed.data(), back.data(), n, 4000), 0u);  // broken header
  EXPECT_EQ(UnpackBuffer(nullptr, back.data(), n, 4000), 0u);
  // 10 packed bytes times 1032, about the most that deflate can expand.
  EXPECT_EQ(MaxUnpackedSize(10), 10320u);
}

}  // namespace

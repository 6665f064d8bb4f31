/*
 * Checks the two ciphers used for archives against results worked out separately. The stream
 * cipher's 1024-byte table is rebuilt here step by step and compared with the scheduled one, then
 * applied to data by XOR. The ICE block cipher is run on known plaintext, key and ciphertext
 * triples in both directions. StreamCipher needs no Schedule call before use, since a new instance
 * already holds the table for the configured key.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/archive_keys.h"
#include "platform/ice_key.h"
#include "platform/stream_cipher.h"

namespace {

// Two digits make one byte. A trailing odd digit is dropped, and std::stoi throws on a pair that
// does not start with a hex digit.
std::vector<unsigned char> FromHex(const std::string& hex) {
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(StreamCipherTest, ScheduleFollowsTheSevenPassRule) {
  // A direct transcription of the schedule over a short key.
  const std::string key = "Ab3";
  std::array<unsigned char, 1024> t;
  for (int i = 0; i < 1024; ++i) t[i] = static_cast<unsigned char>(i);
  std::size_t ki = 0;
  for (int p = 0; p < 7; ++p)
    for (int j = 0; j < 1024; ++j) {
      // Computed as int, then cut to a byte. For p = 0, j = 0 and key 'A' (65): (0 + 0 + 17) * 65
      // = 1105, which is stored as 81.
      t[j] = static_cast<unsigned char>((t[j] + p + 17) * static_cast<unsigned char>(key[ki]));
      const int m = (317 + j) % 1024;
      // Uses the t[j] just written, so the two updates cannot be swapped. For j = 0, m is 317 and
      // the sum is '3' (51) + 81 + 61 = 193.
      t[m] = static_cast<unsigned char>(static_cast<unsigned char>(key[key.size() - 1 - ki]) +
                                        t[j] + t[m]);
      // The key index runs on across passes. With three key bytes, 1024 % 3 = 1, so the second
      // pass starts at the second byte.
      ki = (ki + 1) % key.size();
    }
  StreamCipher c;
  ASSERT_EQ(c.Schedule(reinterpret_cast<const unsigned char*>(key.data()), key.size()), 1);
  EXPECT_TRUE(std::equal(t.begin(), t.end(), c.Table()));
}

TEST(StreamCipherTest, ApplyWrapsTheTableAndIsItsOwnInverse) {
  StreamCipher c;
  std::vector<unsigned char> zeros(1030, 0), out(1030);
  // XOR with zeros exposes the table itself; 1030 bytes are 1024 plus 6, so the last six show the
  // wrap to its start.
  ASSERT_EQ(c.Apply(zeros.data(), out.data(), out.size()), 1);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(out[i], c.Table()[i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[1024 + i], c.Table()[i]);

  std::vector<unsigned char> data(3000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 31);
  std::vector<unsigned char> work = data;
  c.Apply(work.data(), work.data(), work.size());
  EXPECT_NE(work, data);
  // The second call undoes the first only because each Apply starts at the table's beginning and
  // keeps no position between calls.
  c.Apply(work.data(), work.data(), work.size());
  EXPECT_EQ(work, data);
}

TEST(StreamCipherTest, MissingArgumentsAreRefused) {
  StreamCipher c;
  unsigned char b[4] = {};
  EXPECT_EQ(c.Schedule(nullptr, 5), 0);
  EXPECT_EQ(c.Schedule(b, 0), 0);
  EXPECT_EQ(c.Apply(nullptr, b, 4), 0);
  EXPECT_EQ(c.Apply(b, nullptr, 4), 0);
  EXPECT_EQ(c.Apply(b, b, 0), 0);
}

TEST(StreamCipherTest, EveryInstanceUsesTheKeySetting) {
  StreamCipher a, b;
  EXPECT_TRUE(std::equal(a.Table(), a.Table() + 1024, b.Table()));
  const std::string_view key = ArchiveKeyText();
  StreamCipher c;
  c.Schedule(reinterpret_cast<const unsigned char*>(key.data()), key.size());
  EXPECT_TRUE(std::equal(a.Table(), a.Table() + 1024, c.Table()));
}

// The designer's published vectors for three levels.
TEST(IceKeyTest, PublishedVectorsBothWays) {
  struct Case {
    int level;
    const char* key;
    const char* cipher;
  };
  const Case cases[] = {
      {0, "deadbeef01234567", "de240d83a00a9cc0"},
      {1, "deadbeef01234567", "7d6ef1ef30d47a96"},
      {2, "00112233445566778899aabbccddeeff", "f94840d86972f21c"},
  };
  const std::vector<unsigned char> plain = FromHex("fedcba9876543210");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    IceKey ice(c.level);
    const std::vector<unsigned char> key = FromHex(c.key);
    // set reads KeySize() bytes, so a key of another length has to stop the test here. Levels 0
    // and 1 take 8 bytes, level 2 takes 16.
    ASSERT_EQ(static_cast<std::size_t>(ice.KeySize()), key.size());
    ice.set(key.data());
    std::vector<unsigned char> block = plain;
    // Source and destination are the same block here, while the decryption below uses separate
    // buffers, so both uses are covered.
    ice.encrypt(block.data(), block.data());
    EXPECT_EQ(block, FromHex(c.cipher));
    std::vector<unsigned char> back(8);
    ice.decrypt(block.data(), back.data());
    EXPECT_EQ(back, plain);
  }
}

TEST(IceKeyTest, LevelsGiveSizeAndRounds) {
  // From level 1 up, rounds are 16 and key bytes 8 times the level: level 3 gives 48 and 24. A
  // negative level still gets 8 rounds.
  EXPECT_EQ(IceKey(-1).Rounds(), 8);
  EXPECT_EQ(IceKey(0).KeySize(), 8);
  EXPECT_EQ(IceKey(1).Rounds(), 16);
  EXPECT_EQ(IceKey(3).Rounds(), 48);
  EXPECT_EQ(IceKey(3).KeySize(), 24);
}

}  // namespace

/*
 * Checks how the two archive keys are parsed, overridden and put to use. LoadArchiveKeySettings
 * takes the override texts and falls back to the default for a refused one, adding a warning. The
 * 40-byte ICE block is never used as a key directly: DeriveArchiveIceKey folds it to 8 bytes, and
 * SetArchiveIceKey installs the result in the shared archive state.
 */
#include "platform/archive_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/archive.h"

namespace {

// The key text must be exactly 138 characters; the tests below try 137 and 139.
const std::string kGoodText(138, 'a');
// 80 digits for 40 bytes, where byte i has the value i, so the parsed block can be checked with a
// plain loop.
const std::string kGoodHex =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f2021222324252627";

TEST(ArchiveKeysTest, DefaultsFitTheirRules) {
  const ArchiveKeySettings d = DefaultArchiveKeySettings();
  std::string out, reason;
  EXPECT_TRUE(ParseArchiveKeyText(d.keyText, out, reason)) << reason;
  // Without overrides in the environment the process uses the defaults.
  if (std::getenv("MARKSPLAT_ARCHIVE_KEY") == nullptr) {
    EXPECT_EQ(ArchiveKeyText(), d.keyText);
  }
  if (std::getenv("MARKSPLAT_ICE_BLOCK") == nullptr) {
    EXPECT_EQ(ArchiveIceBlock(), d.iceBlock);
  }
}

TEST(ArchiveKeysTest, OverridesAreTakenOrRefusedWithAMessage) {
  struct Case {
    const char* text;
    const char* hex;
    bool textTaken;
    bool hexTaken;
  };
  const std::string shortText(137, 'a'), longText(139, 'a');
  // This text and the hex below have the right length and one character outside the allowed set,
  // so a length check alone would let them through.
  const std::string badText = std::string(137, 'a') + "-";
  const std::string badHex = kGoodHex.substr(0, 79) + "g";
  const std::string shortHex = kGoodHex.substr(0, 78), longHex = kGoodHex + "00";
  const Case cases[] = {
      {kGoodText.c_str(), kGoodHex.c_str(), true, true},
      {nullptr, nullptr, false, false},
      {shortText.c_str(), shortHex.c_str(), false, false},
      {longText.c_str(), longHex.c_str(), false, false},
      {badText.c_str(), badHex.c_str(), false, false},
      {"", "", false, false},
  };
  const ArchiveKeySettings d = DefaultArchiveKeySettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "unset" : c.text);
    std::string warnings;
    const ArchiveKeySettings s = LoadArchiveKeySettings(c.text, c.hex, warnings);
    EXPECT_EQ(s.keyText, c.textTaken ? kGoodText : d.keyText);
    if (c.hexTaken) {
      for (int i = 0; i < 40; ++i) EXPECT_EQ(s.iceBlock[i], i);
    } else {
      EXPECT_EQ(s.iceBlock, d.iceBlock);
    }
    // A null pointer means unset and stays silent. An empty string counts as set, so it is refused
    // with a warning.
    const bool refusedText = c.text != nullptr && !c.textTaken;
    const bool refusedHex = c.hex != nullptr && !c.hexTaken;
    EXPECT_EQ(warnings.find("MARKSPLAT_ARCHIVE_KEY refused") != std::string::npos, refusedText)
        << warnings;
    EXPECT_EQ(warnings.find("MARKSPLAT_ICE_BLOCK refused") != std::string::npos, refusedHex)
        << warnings;
  }
}

TEST(ArchiveKeysTest, IceKeyIsTheXorFoldOfTheBlock) {
  // Key byte i is the XOR of block bytes i, i + 8, i + 16, i + 24 and i + 32. Byte 0 becomes 01 ^
  // 02 ^ 04 ^ 08 ^ 10 = 1F in hex, and byte 7 becomes A0 ^ 0A = AA, as 39 % 8 is 7.
  ArchiveIceBlockBytes block{};
  block[0] = 0x01;
  block[8] = 0x02;
  block[16] = 0x04;
  block[24] = 0x08;
  block[32] = 0x10;
  block[7] = 0xA0;
  block[39] = 0x0A;
  const ArchiveIceKeyBytes key = DeriveArchiveIceKey(block.data());
  const ArchiveIceKeyBytes expected = {0x1F, 0, 0, 0, 0, 0, 0, 0xAA};
  EXPECT_EQ(key, expected);
}

TEST(ArchiveKeysTest, SetArchiveIceKeyIgnoresABlockOfTheWrongLength) {
  IceKey& ice = GetArchiveState().ice;
  ArchiveIceBlockBytes block{};
  for (int i = 0; i < 40; ++i) block[i] = static_cast<unsigned char>(i * 7 + 3);
  const unsigned char plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The installed key is observed through its effect, by encrypting one fixed block. The capture
  // is by reference, so each call uses the key as it is then.
  auto encrypted = [&] {
    std::array<unsigned char, 8> out;
    ice.encrypt(plain, out.data());
    return out;
  };
  SetArchiveIceKey(nullptr, block.data(), 40);
  const auto before = encrypted();
  ArchiveIceBlockBytes other{};
  // Lengths on either side of 40, and a null block with the right length, must all leave the
  // installed key as it was.
  SetArchiveIceKey(nullptr, other.data(), 39);
  SetArchiveIceKey(nullptr, other.data(), 41);
  SetArchiveIceKey(nullptr, nullptr, 40);
  EXPECT_EQ(encrypted(), before);

  // A separate key object, set from the folded block, confirms that the accepted call went through
  // the same derivation.
  IceKey expected(0);
  expected.set(DeriveArchiveIceKey(block.data()).data());
  std::array<unsigned char, 8> want;
  expected.encrypt(plain, want.data());
  EXPECT_EQ(before, want);
}

}  // namespace

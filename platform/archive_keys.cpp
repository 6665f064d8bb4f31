/*
 * Supplies the key text and the ICE block in force for the process, starting from built-in values
 * that two environment variables can replace. The first request for either loads both through
 * LoadArchiveKeySettings, which checks each override on its own, so one refused text does not
 * affect the other. DeriveArchiveIceKey then folds the block into the key the cipher takes.
 */
#include "platform/archive_keys.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kDefaultKeyText[] =
    "UfH4eqsKrZIGfgu3cy6vc0MibH0zsCw6NAJTVzJEiBAzpsja28XLUtqwjK1ukm97p2rXHCubq4ISTSodBsuNbhU7"
    "uVZNTmtuoxsNCJckZIi0tdJVZhIDd14sYe1OVPwrdq9WtMavsP";
// The array also holds the terminating NUL, hence the minus one.
static_assert(sizeof(kDefaultKeyText) - 1 == kArchiveKeyTextLength);

constexpr ArchiveIceBlockBytes kDefaultIceBlock = {
    0x4f, 0xde, 0xcd, 0x28, 0x73, 0x87, 0xbb, 0x53, 0x5c, 0x87, 0x0c, 0x00, 0x1b, 0x56,
    0x8b, 0x35, 0x3f, 0xfc, 0x66, 0x04, 0x6a, 0x0a, 0xfd, 0x11, 0x7c, 0x5a, 0xe6, 0x02,
    0xe2, 0x66, 0x6f, 0x68, 0x9a, 0x4a, 0x28, 0x00, 0xe8, 0x3f, 0x3a, 0xc3};

// Fixed ASCII ranges keep the answer independent of the locale.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const ArchiveKeySettings& ProcessSettings() {
  // The initialiser runs once, so warnings are printed once and later changes to the environment
  // have no effect.
  static const ArchiveKeySettings settings = [] {
    std::string warnings;
    ArchiveKeySettings s = LoadArchiveKeySettings(std::getenv("MARKSPLAT_ARCHIVE_KEY"),
                                                  std::getenv("MARKSPLAT_ICE_BLOCK"), warnings);
    if (!warnings.empty()) std::fputs(warnings.c_str(), stderr);
    return s;
  }();
  return settings;
}

}  // namespace

// The view refers to the static settings and stays valid until they are destroyed at exit.
std::string_view ArchiveKeyText() { return ProcessSettings().keyText; }

const ArchiveIceBlockBytes& ArchiveIceBlock() { return ProcessSettings().iceBlock; }

ArchiveKeySettings DefaultArchiveKeySettings() {
  return ArchiveKeySettings{std::string(kDefaultKeyText, kArchiveKeyTextLength), kDefaultIceBlock};
}

bool ParseArchiveKeyText(std::string_view text, std::string& out, std::string& reason) {
  if (text.size() != kArchiveKeyTextLength) {
    reason = "expected " + std::to_string(kArchiveKeyTextLength) + " characters, got " +
             std::to_string(text.size());
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsAsciiAlnum(text[i])) {
      // Positions in the messages count from 1.
      reason = "character " + std::to_string(i + 1) + " is not an ASCII letter or digit";
      return false;
    }
  }
  out.assign(text);
  return true;
}

bool ParseArchiveIceBlock(std::string_view hex, ArchiveIceBlockBytes& out, std::string& reason) {
  if (hex.size() != 2 * kArchiveIceBlockLength) {
    reason = "expected " + std::to_string(2 * kArchiveIceBlockLength) + " hex digits, got " +
             std::to_string(hex.size()) + " characters";
    return false;
  }
  // Digits are gathered in a local block, so a bad one halfway leaves out untouched.
  // LoadArchiveKeySettings depends on this, as it passes the default block as out.
  ArchiveIceBlockBytes bytes{};
  for (std::size_t i = 0; i < kArchiveIceBlockLength; ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      // A bad second digit in pair i = 3 is reported as character 8, a bad first one as 7.
      reason = "character " + std::to_string(2 * i + (hi < 0 ? 1 : 2)) + " is not a hex digit";
      return false;
    }
    bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  out = bytes;
  return true;
}

ArchiveKeySettings LoadArchiveKeySettings(const char* keyText, const char* iceBlockHex,
                                          std::string& warnings) {
  ArchiveKeySettings s = DefaultArchiveKeySettings();
  std::string reason;
  // A variable that is set but empty is not null, so it is refused for its length and brings a
  // warning.
  if (keyText != nullptr && !ParseArchiveKeyText(keyText, s.keyText, reason))
    warnings += "marksplat: MARKSPLAT_ARCHIVE_KEY refused: " + reason +
                "; it must be 138 ASCII letters and digits. The built-in archive key stays.\n";
  if (iceBlockHex != nullptr && !ParseArchiveIceBlock(iceBlockHex, s.iceBlock, reason))
    warnings += "marksplat: MARKSPLAT_ICE_BLOCK refused: " + reason +
                "; it must be 80 hex digits. The built-in ICE block stays.\n";
  return s;
}

// Reads 40 bytes from block without a check, so the caller must have made sure of the length.
ArchiveIceKeyBytes DeriveArchiveIceKey(const unsigned char* block) {
  ArchiveIceKeyBytes key{};
  for (std::size_t i = 0; i < kArchiveIceKeyLength; ++i)
    for (std::size_t j = i; j < kArchiveIceBlockLength; j += kArchiveIceKeyLength)
      key[i] ^= block[j];
  return key;
}

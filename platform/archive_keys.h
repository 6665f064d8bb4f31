#pragma once
// The two archive keys as settings: the stream cipher's key text and the
// 40-byte block the archive ICE key is derived from. Built-in defaults;
// MARKSPLAT_ARCHIVE_KEY (138 ASCII letters and digits) and
// MARKSPLAT_ICE_BLOCK (80 hex digits) override them. Read once, on first use.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::size_t kArchiveKeyTextLength = 138;
constexpr std::size_t kArchiveIceBlockLength = 40;
constexpr std::size_t kArchiveIceKeyLength = 8;

using ArchiveIceBlockBytes = std::array<unsigned char, kArchiveIceBlockLength>;
using ArchiveIceKeyBytes = std::array<unsigned char, kArchiveIceKeyLength>;

struct ArchiveKeySettings {
  std::string keyText;              // 138 letters and digits, no NUL used
  ArchiveIceBlockBytes iceBlock{};  // the stored 40-byte block
};

// The keys in force for this process (defaults or the environment's values).
std::string_view ArchiveKeyText();
const ArchiveIceBlockBytes& ArchiveIceBlock();

// The built-in defaults.
ArchiveKeySettings DefaultArchiveKeySettings();

// Builds the settings from the two override texts (null: not set). A text
// that does not fit is refused: its message is appended to warnings (one line
// each) and that key keeps its default.
ArchiveKeySettings LoadArchiveKeySettings(const char* keyText, const char* iceBlockHex,
                                          std::string& warnings);

// Validation of one override; false with a reason when it does not fit.
bool ParseArchiveKeyText(std::string_view text, std::string& out, std::string& reason);
bool ParseArchiveIceBlock(std::string_view hex, ArchiveIceBlockBytes& out, std::string& reason);

// The archive ICE key: byte i is the XOR of block bytes i, i+8, i+16, i+24, i+32.
ArchiveIceKeyBytes DeriveArchiveIceKey(const unsigned char* block);

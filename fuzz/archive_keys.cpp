// The archive key settings from arbitrary environment texts: a refused text
// gives its reason and leaves the default; an accepted one has the shape the
// ciphers need.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/archive_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is the key text, then (after a first NUL) the ICE block's hex digits.
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = all.find('\0');
  const std::string_view text = all.substr(0, nul);
  const std::string_view hex = nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1);

  std::string key, reason;
  if (ParseArchiveKeyText(text, key, reason)) {
    if (key.empty() || !reason.empty()) std::abort();
  } else if (reason.empty()) {
    std::abort();
  }
  ArchiveIceBlockBytes block{};
  reason.clear();
  if (ParseArchiveIceBlock(hex, block, reason)) {
    if (!reason.empty()) std::abort();
    const ArchiveIceKeyBytes derived = DeriveArchiveIceKey(block.data());
    (void)derived;
  } else if (reason.empty()) {
    std::abort();
  }
  // Refused texts keep the defaults, with one warning line each.
  const std::string textCopy(text), hexCopy(hex);
  std::string warnings;
  const ArchiveKeySettings settings = LoadArchiveKeySettings(textCopy.c_str(), hexCopy.c_str(), warnings);
  const ArchiveKeySettings defaults = DefaultArchiveKeySettings();
  if (settings.keyText.size() != defaults.keyText.size()) std::abort();
  std::size_t lines = 0;
  for (char c : warnings) lines += c == '\n';
  if (lines > 2) std::abort();
  return 0;
}

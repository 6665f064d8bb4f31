/*
 * Holds the default codes in KeyAction order, stores codes as single bytes and filters them when
 * read.
 */
#include "game/records/key_map.h"

const std::uint8_t DefaultKeyCodes[kKeyActionCount] = {
    0x4B, 0x4D, 0x48, 0x50, 0x39, 0x1C, 0x38, 0x1D, 0x11, 0x12, 0x10, 0x1E, 0x2E, 0x2A,
};

int KeyMap::Get(int index) const {
  const std::uint8_t* code = RecordTable::Get(index);
  // 0x7F is returned as it is, 0x80 gives 0.
  return code && *code < kScanCodeLimit ? *code : 0;
}

bool KeyMap::Set(int index, int scanCode) {
  return RecordTable::Set(index, static_cast<std::uint8_t>(scanCode));
}

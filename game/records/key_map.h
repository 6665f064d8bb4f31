// The control keys: one keyboard scan code (0..127) per action, kept in
// keyboard.rec.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/records/record_table.h"

enum KeyAction {
  KeyTurnLeft = 0,
  KeyTurnRight = 1,
  KeyForward = 2,
  KeyBack = 3,
  KeyReloadMagazine = 4,
  KeyReloadTank = 5,
  KeyStrafeMode = 6,
  KeyFire = 7,
  KeyStepLeft = 8,
  KeyStepRight = 9,
  KeyLookUp = 10,
  KeyLookDown = 11,
  KeyCrouch = 12,
  KeyRun = 13,
};

inline constexpr int kKeyActionCount = 14;
inline constexpr int kScanCodeLimit = 128;  // the keyboard's key-down table

extern const std::uint8_t DefaultKeyCodes[kKeyActionCount];

// keyboard.rec with the full map: the 32-bit count, then one code per action.
struct KeyboardFileLayout {
  std::int32_t count;
  std::uint8_t codes[kKeyActionCount];
};
static_assert(offsetof(KeyboardFileLayout, codes) == 4 && sizeof(KeyboardFileLayout::codes) == 14);

class KeyMap : public RecordTable<std::uint8_t> {
 public:
  using RecordTable::RecordTable;
  // The scan code of action `index`; 0 outside 0 to count - 1, and 0 for a
  // stored code beyond the keyboard's table.
  int Get(int index) const;
  // Stores the code for action `index`, growing the map like the other tables.
  bool Set(int index, int scanCode);
};

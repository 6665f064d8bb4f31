// The state table: which screen each screen state shows and which menu font
// its Run gets first. States not in the table (and StatePlayMatch, which
// plays a match instead) have no screen.
#pragma once
#include "frontend/screen_kinds.h"
#include "frontend/screen_states.h"

// The font a screen's Run gets as its first font; the other menu font is the second.
enum class FirstFont { Menu1, Menu2 };

struct ScreenStateRow {
  ScreenState state;
  ScreenSlot slot;
  FirstFont firstFont;
};

inline constexpr int kScreenStateRows = 17;
extern const ScreenStateRow kScreenStateTable[kScreenStateRows];

// The row of a state, or null when the state has no screen.
const ScreenStateRow* FindScreenState(ScreenState state);

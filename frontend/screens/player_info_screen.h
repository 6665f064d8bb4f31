// The player information screen (StatePlayerInfo): pages through the
// built-in player profiles, best rated first, with body model, nickname and
// eleven labelled facts; the back arrow returns to the information menu.
// Idle for two minutes, or on the quit message, it ends the program (1).
// It shares the players overview's layout and so its tear-down, the cycle's.
#pragma once
#include "frontend/screens/record_info_screen.h"

class PlayerInfoScreen : public RecordInfoScreen<PlayerProfile> {
 public:
  PlayerInfoScreen();
};

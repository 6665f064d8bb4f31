// The arena information screen (StateArenaInfo): pages through the arenas,
// best rated first, with the spinning emblem, name, size and the short
// description wrapped over several lines while a voice speaks the name; the
// back arrow returns to the information menu. Idle for ten minutes, or on
// the quit message, it ends the program (1).
#pragma once
#include "frontend/screens/record_info_screen.h"

class ArenaInfoScreen : public RecordInfoScreen<ArenaRecord> {
 public:
  ArenaInfoScreen();
};

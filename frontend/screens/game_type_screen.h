// The game type screen (StateGameType): six arrows with their titles and
// descriptions, one per game type. A choice is stored as the game type
// setting at once and leads to the match (arcade, network game) or to the
// match set-up; the back arrow returns to the main menu.
#pragma once
#include "menulib/screen_cycle.h"

class GameTypeScreen : public CycleScreen {
 public:
  GameTypeScreen();

 protected:
  void OnPress(ScreenRun& run, int action) override;
};

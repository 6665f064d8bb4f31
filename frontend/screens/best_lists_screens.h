// The two ranking screens of the statistics menu: one table on a slant
// under the statistics heading, rows appearing top first, and the back
// arrow to the statistics menu; two minutes untouched lead to the main menu.
// The table is built once when Run starts, from the shared record table
// sorted by rating (the sort stays).
#pragma once
#include "menulib/screen_cycle.h"

// StateBestPlayers: the ten best players, built-in and created alike.
class BestPlayersScreen : public CycleScreen {
 public:
  BestPlayersScreen();

 protected:
  explicit BestPlayersScreen(const ScreenSpec& spec) : CycleScreen(spec) {}
  void BeforeLoop(ScreenRun& run) override;
};

// StateBestRifles: the five best rifles; torn down as the best players are.
class BestRiflesScreen : public BestPlayersScreen {
 public:
  BestRiflesScreen();

 protected:
  void BeforeLoop(ScreenRun& run) override;
};

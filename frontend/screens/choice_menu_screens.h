// The information and statistics menus of the main menu: one layout of
// three choices (icon, title, description) under a heading with an emblem,
// and a back arrow to the main menu. A press anywhere on a choice's icon,
// title or description chooses it; two minutes untouched end the program.
// The statistics menu lights the icons at 1.35 and leaves them so.
#pragma once
#include "menulib/screen_cycle.h"

// StateStatsMenu: the players overview, best players and best rifles.
class StatsMenuScreen : public CycleScreen {
 public:
  StatsMenuScreen();

 protected:
  explicit StatsMenuScreen(const ScreenSpec& spec) : CycleScreen(spec) {}
};

// StateInfoMenu: the player, rifle and arena information; torn down as the
// statistics menu is.
class InfoMenuScreen : public StatsMenuScreen {
 public:
  InfoMenuScreen();
};

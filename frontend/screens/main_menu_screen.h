// The main menu (StateMainMenu): four spinning icons with their titles lead
// to the game, the statistics, the information screens and the settings;
// the icon in the top right corner quits; credit lines run along the
// bottom. Two minutes without the mouse return to the product box.
#pragma once
#include "menulib/screen_cycle.h"

class MainMenuScreen : public CycleScreen {
 public:
  MainMenuScreen();

 protected:
  void BeforeLoop(ScreenRun& run) override;
};

// The player creation screen (StatePlayerCreation): the player types a name,
// a nickname and a motto, each closed with Enter, then clicks one of four
// body models; the new profile is appended to the player table and the
// screen returns to the match set-up. The back arrow returns there too,
// creating nothing. Typing goes through the keyboard's character callback,
// installed only while Run is in progress.
#pragma once
#include "game/records/record_layouts.h"
#include "menulib/screen_cycle.h"

class PlayerCreationScreen : public CycleScreen {
 public:
  PlayerCreationScreen();

 protected:
  void BeforeLoop(ScreenRun& run) override;
  void Frame(ScreenRun& run) override;
  void AfterIcons(ScreenRun& run) override;
  void OnPress(ScreenRun& run, int action) override;
  void OnExit(ScreenRun& run) override;
  void AfterLoop(ScreenRun& run) override;

 private:
  void EnterStep(ScreenRun& run);

  int step_ = 0, entered_ = -1;
  PlayerProfile profile_{};
};

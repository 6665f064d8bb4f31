// The players overview (StatePlayersOverview): pages through the players
// created on this computer, best rated first, with body model, nickname,
// name, motto and match record; plus and minus step, the back arrow returns
// to the statistics menu. Without created players it says the list is empty
// and offers only the back arrow. Idle, it returns to the main menu.
// Its TearDown is the cycle's and serves the player information screen too.
#pragma once
#include "frontend/screens/record_pager.h"
#include "menulib/screen_cycle.h"

class PlayersOverviewScreen : public CycleScreen {
 public:
  PlayersOverviewScreen();

 protected:
  void BeforeLoop(ScreenRun& run) override;
  void Frame(ScreenRun& run) override;
  void AfterIcons(ScreenRun& run) override;
  void OnPress(ScreenRun& run, int action) override;
  float IconTime(const ScreenRun& run, int icon, float t) override;

 private:
  PlayerPager pager_;
};

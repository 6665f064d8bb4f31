// The match set-up (StateMatchSetup): three columns, the player (created
// players only), the rifle and the arena, each paged by its plus and minus
// buttons and stored in the settings as soon as it is shown. Arrows lead to
// the player creation and to the match; without created players only the
// creation arrow is offered. The back arrow returns to the main menu.
#pragma once
#include "frontend/screens/record_pager.h"
#include "menulib/screen_cycle.h"

class MatchSetupScreen : public CycleScreen {
 public:
  MatchSetupScreen();

 protected:
  void BeforeLoop(ScreenRun& run) override;
  void Frame(ScreenRun& run) override;
  void AfterIcons(ScreenRun& run) override;
  void OnPress(ScreenRun& run, int action) override;
  float IconTime(const ScreenRun& run, int icon, float t) override;

 private:
  PlayerPager players_;
  WeaponPager rifles_;
  ArenaPager arenas_;
};

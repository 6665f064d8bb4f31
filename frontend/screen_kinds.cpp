/*
 * Ties each screen slot to the function that makes its object and to the direct calls that drive
 * it, then builds and deletes a run's whole set. Nothing but position links a row to its
 * ScreenSlot, so rows and enum must be changed together. A second class given to DirectScreenOps
 * supplies the tear-down: BestRiflesScreen uses BestPlayersScreen's, InfoMenuScreen uses
 * StatsMenuScreen's, and PlayerInfoScreen and ControlsScreen use CycleScreen's.
 */
#include "frontend/screen_kinds.h"

#include "frontend/screens/arena_info_screen.h"
#include "frontend/screens/best_lists_screens.h"
#include "frontend/screens/choice_menu_screens.h"
#include "frontend/screens/controls_screen.h"
#include "frontend/screens/game_type_screen.h"
#include "frontend/screens/main_menu_screen.h"
#include "frontend/screens/match_setup_screen.h"
#include "frontend/screens/player_creation_screen.h"
#include "frontend/screens/player_info_screen.h"
#include "frontend/screens/players_overview_screen.h"
#include "frontend/screens/publish_screen.h"
#include "frontend/screens/settings_screen.h"
#include "frontend/screens/weapon_info_screen.h"
#include "menulib/logo_screen.h"

// Screens are listed here as they are built; a row without a maker has no
// screen object, so its states end the program. Screens of one layout share
// a tear-down: InfoMenuScreen takes StatsMenuScreen's, PlayerInfoScreen
// PlayersOverviewScreen's, ControlsScreen and BestRiflesScreen
// BestPlayersScreen's (DirectScreenOps<Screen, Sharer>).
const ScreenKind kScreenKinds[kScreenSlots] = {
    {"PublishScreen", MakeScreen<PublishScreen>, DirectScreenOps<PublishScreen>()},
    {"DeveloperLogoScreen", MakeScreen<DeveloperLogoScreen>, DirectScreenOps<DeveloperLogoScreen>()},
    {"PublisherLogoScreen", MakeScreen<PublisherLogoScreen>, DirectScreenOps<PublisherLogoScreen>()},
    {"MainMenuScreen", MakeScreen<MainMenuScreen>, DirectScreenOps<MainMenuScreen>()},
    {"GameTypeScreen", MakeScreen<GameTypeScreen>, DirectScreenOps<GameTypeScreen>()},
    {"MatchSetupScreen", MakeScreen<MatchSetupScreen>, DirectScreenOps<MatchSetupScreen>()},
    {"PlayerCreationScreen", MakeScreen<PlayerCreationScreen>, DirectScreenOps<PlayerCreationScreen>()},
    {"StatsMenuScreen", MakeScreen<StatsMenuScreen>, DirectScreenOps<StatsMenuScreen>()},
    {"PlayersOverviewScreen", MakeScreen<PlayersOverviewScreen>, DirectScreenOps<PlayersOverviewScreen>()},
    {"BestPlayersScreen", MakeScreen<BestPlayersScreen>, DirectScreenOps<BestPlayersScreen>()},
    {"BestRiflesScreen", MakeScreen<BestRiflesScreen>, DirectScreenOps<BestRiflesScreen, BestPlayersScreen>()},
    {"InfoMenuScreen", MakeScreen<InfoMenuScreen>, DirectScreenOps<InfoMenuScreen, StatsMenuScreen>()},
    {"PlayerInfoScreen", MakeScreen<PlayerInfoScreen>, DirectScreenOps<PlayerInfoScreen, CycleScreen>()},
    {"WeaponInfoScreen", MakeScreen<WeaponInfoScreen>, DirectScreenOps<WeaponInfoScreen>()},
    {"ArenaInfoScreen", MakeScreen<ArenaInfoScreen>, DirectScreenOps<ArenaInfoScreen>()},
    {"SettingsScreen", MakeScreen<SettingsScreen>, DirectScreenOps<SettingsScreen>()},
    {"ControlsScreen", MakeScreen<ControlsScreen>, DirectScreenOps<ControlsScreen, CycleScreen>()},
};

// kinds must point at kScreenSlots rows. The set owns the objects through plain pointers and the
// old ones are overwritten undeleted, so a filled set has to go through DestroyScreens before it
// is built again.
void BuildScreens(ScreenSet& set, const ScreenKind* kinds) {
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    const ScreenKind& kind = kinds[slot];
    // A kind without a maker leaves a null screen while its operations are still copied, so
    // callers test the screen pointer and not the operations.
    set.screens[slot] = kind.make != nullptr ? kind.make() : nullptr;
    set.ops[slot] = kind.ops;
  }
}

void DestroyScreens(ScreenSet& set) {
  // Deleting a null slot does nothing, and each pointer is cleared after its delete, so a partly
  // filled set or a second call is fine. The operations stay in the set.
  for (int slot = kScreenSlots - 1; slot >= 0; --slot) {
    delete set.screens[slot];
    set.screens[slot] = nullptr;
  }
}

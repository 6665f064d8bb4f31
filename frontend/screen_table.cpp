/*
 * Maps state numbers to a screen slot and the font its Run gets first. The lookup compares the
 * state field, so rows may stand in any order.
 */
#include "frontend/screen_table.h"

// The size is fixed by kScreenStateRows: with fewer rows than that, the rest would be zero-filled
// and answer to state 0 with SlotPublish.
const ScreenStateRow kScreenStateTable[kScreenStateRows] = {
    {StatePublish, SlotPublish, FirstFont::Menu1},
    {StatePublisherLogo, SlotPublisherLogo, FirstFont::Menu1},
    {StateDeveloperLogo, SlotDeveloperLogo, FirstFont::Menu1},
    {StateMainMenu, SlotMainMenu, FirstFont::Menu2},
    {StateStatsMenu, SlotStatsMenu, FirstFont::Menu2},
    {StateInfoMenu, SlotInfoMenu, FirstFont::Menu2},
    {StateSettings, SlotSettings, FirstFont::Menu2},
    {StateGameType, SlotGameType, FirstFont::Menu2},
    {StateControls, SlotControls, FirstFont::Menu2},
    {StatePlayersOverview, SlotPlayersOverview, FirstFont::Menu2},
    {StateBestPlayers, SlotBestPlayers, FirstFont::Menu2},
    {StateBestRifles, SlotBestRifles, FirstFont::Menu2},
    {StatePlayerInfo, SlotPlayerInfo, FirstFont::Menu2},
    {StateWeaponInfo, SlotWeaponInfo, FirstFont::Menu2},
    {StateArenaInfo, SlotArenaInfo, FirstFont::Menu2},
    {StateMatchSetup, SlotMatchSetup, FirstFont::Menu2},
    {StatePlayerCreation, SlotPlayerCreation, FirstFont::Menu2},
};

// The row belongs to the constant table and is never freed. State 2004 gives the SlotGameType row;
// 5000 and 1 give null.
const ScreenStateRow* FindScreenState(ScreenState state) {
  for (const ScreenStateRow& row : kScreenStateTable)
    if (row.state == state) return &row;
  return nullptr;
}

// Every screen state of the program. The menu library names the first few
// (StateQuit, StatePublisherLogo, StateDeveloperLogo, StateMainMenu); the
// rest are the front end's.
#pragma once
#include "menulib/menu_screen.h"

inline constexpr ScreenState StatePublish = 1000;
inline constexpr ScreenState StateStatsMenu = 2001;
inline constexpr ScreenState StateInfoMenu = 2002;
inline constexpr ScreenState StateSettings = 2003;
inline constexpr ScreenState StateGameType = 2004;
inline constexpr ScreenState StateControls = 2030;
inline constexpr ScreenState StatePlayersOverview = 2100;
inline constexpr ScreenState StateBestPlayers = 2101;
inline constexpr ScreenState StateBestRifles = 2102;
inline constexpr ScreenState StatePlayerInfo = 2300;
inline constexpr ScreenState StateWeaponInfo = 2301;
inline constexpr ScreenState StateArenaInfo = 2302;
inline constexpr ScreenState StateMatchSetup = 2400;
inline constexpr ScreenState StatePlayerCreation = 2401;
inline constexpr ScreenState StatePlayMatch = 5000;

// The idle result of several screens: no screen has it, so it ends the program.
inline constexpr ScreenState StateIdleEnd = 1;

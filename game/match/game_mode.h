// The rules in force during a match.
#pragma once

enum GameMode {
  ModeNone = -1,
  ModeCaptureTheFlag = 0,
  ModePresident = 1,
  ModeTimedDefence = 2,
  ModeFreeForAll = 3,
};

// The roles of bots (and the president's name tag).
enum BotRole {
  BotFree = 0,
  BotDefender = 1,
  BotAttacker = 2,
  BotAssassin = 3,
  BotBodyguard = 4,
  BotPresident = 5,
};

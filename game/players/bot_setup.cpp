/*
 * Empty bodies for the bot and skin style functions; NewSkinStyleSet returns a null set.
 */
#include "game/players/bot_setup.h"

#include "game/match/game.h"
#include "game/players/player.h"

void addbot(Game*, int, int) {}

SkinStyleSet* NewSkinStyleSet() { return nullptr; }

void LoadSkinStyle(SkinStyleSet*, int, Game*, const char*, const char*) {}

void FreeSkinStyleSet(SkinStyleSet*) {}

void Player::UpdateBot(float) {}

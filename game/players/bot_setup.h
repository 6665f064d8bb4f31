// What the match asks of the bots: adding one to the match, and the body
// styles the match object loads at construction. Until the bots' code fills
// these in, a match on one computer has no bots and no styles.
#pragma once

class Game;
class SkinStyleSet;

// A bot of the team (1 red, 2 blue) and BotRole in the next free slot; nothing
// when the match holds eight players.
void addbot(Game* game, int team, int role);

SkinStyleSet* NewSkinStyleSet();
// Loads style `index` from a model record of the resource index.
void LoadSkinStyle(SkinStyleSet* set, int index, Game* game, const char* directory,
                   const char* name);
void FreeSkinStyleSet(SkinStyleSet* set);

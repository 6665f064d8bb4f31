// What the match asks of the bots: adding one to the match, and the body
// styles the match object loads at construction (game/players/bot.cpp and
// game/players/skin_style.cpp).
#pragma once

class Game;
class SkinStyleSet;

// A bot of the team (1 red, 2 blue) and BotRole in the next free slot: its
// roster slot from the match's bot profiles, body by the profile's model,
// team skin, name tag, placement on the bot paths and protected respawn.
// Nothing when the match holds eight players or the body has no mesh.
void addbot(Game* game, int team, int role);

SkinStyleSet* NewSkinStyleSet();
// Loads style `index` from a model record of the resource index.
void LoadSkinStyle(SkinStyleSet* set, int index, Game* game, const char* directory,
                   const char* name);
void FreeSkinStyleSet(SkinStyleSet* set);

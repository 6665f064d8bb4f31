// One frame of a match, run by the main game loop between the device's
// begin-frame (after the clear) and end-frame.
#pragma once

class Game;

// The first frame's set-up, view keys, centre countdown, pellets and splats,
// players and their protection, network, sky, level, end rules, sound, gun
// and HUD, in that order. Without a loaded level only the centre lines.
void GameFrame(Game* game);

// Parts of the frame, each in its place of the order above.
void StartFirstFrame(Game* game);  // the local player, the bots, uploads
void FlyPellets(Game* game);
void UpdatePlayers(Game* game);
void ApplyEndRules(Game* game);
void DrawGunAndHud(Game* game);  // gun pass, crosshair and HUD sprites
void DrawClocksAndTexts(Game* game);
void DrawCentreLines(Game* game);

// A test seam of the harness: makes the local player shoot a named player
// on purpose. It stands the local player a short way from the target where
// nothing of the level lies between them, turns it to face the target,
// sets the pitch that carries the pellet to the target's body and fires
// once through the game's own Player::Fire.
#pragma once

class Game;
class Player;

// False when no clear spot was found (or the target has no body yet);
// `attempt` picks the order in which the spots around the target are tried.
bool AimAndFire(Game* game, Player* shooter, Player* target, int attempt);

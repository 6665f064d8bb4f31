// The main game loop of a match: window messages first, then one frame.
#pragma once

class Game;

// Runs frames until Escape (after the frame it was seen in) or a quit
// message (at once). F12 saves a screenshot every frame it is held.
void MainLoop(Game* game);

// The loop's quit flag: cleared when MainLoop starts, set by Escape and by
// network play when the host is gone.
void SetMatchQuit();
bool MatchQuitRequested();

// StatePlayMatch: a match launched from the menus, with the network session
// set-up of the network game, run until the player leaves it.
#pragma once
#include <functional>
#include <memory>

class Log;
class Mouse;
class NetTransport;
class PvfDatabase;
class ScreenStateMachine;
struct MenuResources;

struct LaunchContext {
  const MenuResources* resources = nullptr;
  Mouse* mouse = nullptr;
  PvfDatabase* pvf = nullptr;
  Log* log = nullptr;
  // Makes the network game's transport; unset: the LAN one.
  std::function<std::unique_ptr<NetTransport>()> makeTransport;
};

// Plays one match of the chosen game type: menu music off and match music
// on, the match object filled in, the network session for the network game
// (a client first waits for the host's settings), the match run until the
// player leaves it, everything of the match taken down, the after-screen
// work, the menu state that launched it, menu music again. False when the
// network set-up failed: the program then ends at once.
bool PlayMatch(ScreenStateMachine& machine, const LaunchContext& context);

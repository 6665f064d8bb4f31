/*
 * Runs one match from the menu's choices until the menus can go on. PlayMatch swaps the music,
 * fills a Game, sets up the network session if the game type needs one, settles the parameters and
 * then blocks in MainLoop. Afterwards it closes the log and the session, deletes the Game and
 * restores the menu state and music. A failed network set-up leaves this path early and parks its
 * objects in AbandonedMatch instead.
 */
#include "frontend/match_launch.h"

#include <memory>
#include <string>

#include "engine/render_device.h"
#include "frontend/frame_grab.h"
#include "frontend/network_session.h"
#include "frontend/run_trace.h"
#include "frontend/state_machine.h"
#include "game/log.h"
#include "game/match/game.h"
#include "game/match/main_loop.h"
#include "game/match/match_params.h"
#include "game/media/sound_bank.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "game/rules/roster.h"
#include "host/text1251.h"

namespace {

constexpr int kMusicGroup = 0;
constexpr int kDisplayWidth = 640, kDisplayHeight = 480;

// Serves both the match music and the menu music, which use the same group number in their own
// banks. Without a bank there is simply no music.
void StartMusic(SoundBank* bank) {
  if (bank == nullptr) return;
  bank->ShuffleCursor(kMusicGroup);
  bank->PlayNext(kMusicGroup, 0, 1.0f);
}

// What a failed network set-up leaves behind: the program ends at once
// without taking the match down.
struct Abandoned {
  Game* game = nullptr;
  std::unique_ptr<NetworkSession> session;
};
Abandoned& AbandonedMatch() {
  // The static keeps the session alive after PlayMatch returns; as a local unique_ptr it would be
  // destroyed there. The Game is held by a plain pointer and is not deleted on this path.
  static Abandoned abandoned;
  return abandoned;
}

// While a match runs, the trace line of each grabbed frame lists the slots
// the match holds, as its scoreboard shows them.
const Game* g_tracedMatch = nullptr;

void TraceMatchSlots(const char* file) {
  const Game* g = g_tracedMatch;
  if (g == nullptr) return;
  // Clamped so that the loop asks only for slots 0 to kMaxPlayers - 1: a count of -1 lists none, a
  // count above kMaxPlayers lists kMaxPlayers.
  const int count = g->numPlayers < 0 ? 0 : (g->numPlayers > kMaxPlayers ? kMaxPlayers : g->numPlayers);
  std::string slots;
  for (int i = 0; i < count; ++i)
    slots.append(" ").append(host::ToUtf8(SlotName(i))).append(" ").append(std::to_string(SlotHits(i)))
        .append(" ").append(std::to_string(SlotHitsTaken(i)));
  // Each slot adds a name and two numbers, so two slots could read "slots 2 A 3 1 B 0 2".
  TraceLine("grab %s slots %d%s", file, count, slots.c_str());
}

}  // namespace

bool PlayMatch(ScreenStateMachine& machine, const LaunchContext& context) {
  const MenuResources& r = *context.resources;
  Log* log = context.log;
  if (r.device != nullptr && r.device->textureManager != nullptr) r.device->textureManager->ReleaseAll();
  FreeMenuSounds();
  StartMusic(GetMatchMusic());

  Game* game = new Game(log);
  if (log != nullptr) log->Printf("Initialized game_local");
  game->pvf = context.pvf;
  game->input->keyboard = r.keyboard;
  game->input->mouse = context.mouse;
  game->display->width = kDisplayWidth;
  game->display->height = kDisplayHeight;
  game->display->device = r.device;

  const PlayerProfileTable& players = GetPlayerProfiles();
  const WeaponTable& rifles = GetWeaponTable();
  const int gameType = GetGameType();
  const bool network = gameType == GameTypeNetwork;
  std::int32_t level = LevelOfArena(GetSelectedArena());

  std::unique_ptr<NetworkSession> session;
  MatchSettings settings;
  if (network) {
    game->isNetwork = 1;
    session = std::make_unique<NetworkSession>();
    auto transport = context.makeTransport ? context.makeTransport() : nullptr;
    if (!SetUpNetworkSession(*session, std::move(transport))) {
      AbandonedMatch().game = game;
      AbandonedMatch().session = std::move(session);
      return false;
    }
    if (session->hosting) {
      game->isHost = 1;
    } else {
      settings = WaitForMatchSettings(*session->transport, session->self.id, level);
    }
  }

  MatchParams p = MatchParamsFor(gameType, GetSelectedArena(), GetSelectedPlayer(),
                                 GetSelectedWeapon(), players, rifles, !network || session->hosting);
  // A client takes the level and score limit from the host's settings; its time limit and the
  // other values stay as MatchParamsFor gave them.
  if (network && !session->hosting) {
    p.level = settings.level;
    p.scoreLimit = settings.scoreLimit;
  }
  // From here level is the settled one, which on a client may differ from the arena chosen in its
  // own menu.
  level = p.level;
  game->timeLimit = p.timeLimit;
  game->scoreLimit = p.scoreLimit;
  if (network) {
    // The game only borrows the transport. The session owns it and therefore has to outlive the
    // game.
    game->net = session->transport.get();
    game->selfId = session->self.id;
  }

  InitStartGame(game);
  if (log != nullptr) {
    log->Printf("Setting up game");
    log->Printf("Level: %d, PM: %d, Weap: %d", int(level), int(p.bodyModel), int(p.rifleModel));
  }
  TraceLine("match %d %d %d %d %d %d %d %d", int(p.gameType), int(p.mode), int(level),
            int(p.bodyModel), int(p.rifleModel), int(p.ammunition), int(p.timeLimit),
            int(p.scoreLimit));
  StartMatch(game, level, p.bodyModel, p.rifleModel, 0, p.mode, p.ammunition);
  if (log != nullptr) log->Printf("Starting Game");
  g_tracedMatch = game;
  // TraceMatchSlots reads g_tracedMatch, so note and pointer are both set just before the loop and
  // cleared right after it; a later grab then cannot reach the deleted game.
  SetGrabNote(TraceMatchSlots);
  MainLoop(game);
  SetGrabNote(nullptr);
  g_tracedMatch = nullptr;
  if (log != nullptr) log->Printf("here");
  Game::CloseLog(game);

  // Closed while the game still exists; the session object itself goes at the return, after the
  // game that points at its transport.
  if (session) CloseNetworkSession(*session);
  delete game;

  AfterScreenWork(r);
  machine.current = machine.lastMenu;
  FreeMatchMusic();
  StartMusic(GetMenuSounds());
  return true;
}

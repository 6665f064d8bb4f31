// The headless match harness: one whole match played by the real game code,
// launched as the front end launches it, in the working directory (which
// holds the data set). The manual clock moves 20 ms at every end of frame;
// scripted keys and mouse events are posted as input messages at their
// virtual times, so the input hooks see them as they see a user's. --seed
// seeds both generators, --rand-seed then the 15-bit one alone. At the end
// it prints the end text, the team scores, every slot and the ticker, and
// returns normally so the record tables write their files.
//
//   match_harness [--type N] [--arena N] [--player N] [--rifle N] [--level N]
//                 [--body N] [--gun N] [--ammo N] [--time-limit MIN]
//                 [--score-limit N] [--seed N] [--rand-seed N]
//                 [--script "MS key F5 down; ..."]
//                 [--device null|gl] [--quit-after-end MS] [--max-ms MS]
//                 [--grab MS:FILE.jpg]...
//                 [--net host|join] [--net-name NAME] [--clock real|manual]
//                 [--quit-with-players N] [--quit-file PATH] [--shoot NAME]
//                 [--script-from-ready 1]
//
// --net plays the network game over the LAN session (the host hosts, a
// client looks for it, joins and asks for the settings); --clock real runs
// frames every 20 ms of real time instead of the manual clock, and
// --quit-with-players prints the slots ("seen ...") --quit-after-end ms
// after the match first holds N players (and again whenever they change)
// and ends it 3 s later, or once the file named by --quit-file exists.
// --shoot then makes the local player shoot the player of that name on
// purpose (about once a second, until a hit on it counts): a test seam,
// since aiming across processes cannot be left to the script.
// --script-from-ready counts the script's times from the first frame at
// which the match holds the --quit-with-players players and the local
// player stands where the host placed it, its protection over (a client's
// keys then act on a settled match, not on one still handing out spawns).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/render_device.h"
#include "engine/render_driver.h"
#include "engine/rand.h"
#include "engine/timer.h"
#include "game/log.h"
#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/main_loop.h"
#include "game/match/match_params.h"
#include "game/media/pvf.h"
#include "game/players/player.h"
#include "game/media/sound_bank.h"
#include "game/records/default_records.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "host/clock.h"
#include "host/input_script.h"
#include "host/messages.h"
#include "host/rand15.h"
#include "host/scan_codes.h"
#include "host/text1251.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "tests/match/harness/aim.h"
#include "tests/match/harness/net_mode.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/null_device.h"

namespace {

constexpr std::uint64_t kClockStartMs = 10000;  // 0 marks free pool entries
constexpr std::uint64_t kFrameMs = 20;
constexpr std::uint64_t kLingerMs = 3000;  // after the "seen" lines, before leaving
constexpr std::uint64_t kShotEveryMs = 1000;

struct Options {
  int type = GameTypeFreeForAll;
  int arena = 0, player = 0, rifle = 0;
  int level = -1, body = -1, gun = -1, ammo = -1, timeLimit = -1, scoreLimit = -1;
  std::uint32_t seed = 1;      // the engine's generator
  std::uint32_t randSeed = 1;  // the 15-bit generator of the C runtime's kind
  std::string script;
  std::string device = "null";
  std::uint64_t quitAfterEnd = 500;
  std::uint64_t maxMs = 30 * 60 * 1000;
  std::vector<std::pair<std::uint64_t, std::string>> grabs;
  std::string net;  // "host", "join" or empty
  std::string netName = "Unknown";
  bool realClock = false;
  int quitWithPlayers = 0;
  std::string quitFile;  // with --quit-with-players: leave once it exists
  std::string shoot;     // with --quit-with-players: the player to shoot
  bool scriptFromReady = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "match_harness: %s needs a value\n", a.c_str());
      return false;
    }
    const char* v = argv[++i];
    auto num = [v] { return int(std::strtol(v, nullptr, 0)); };
    if (a == "--type") o.type = num();
    else if (a == "--arena") o.arena = num();
    else if (a == "--player") o.player = num();
    else if (a == "--rifle") o.rifle = num();
    else if (a == "--level") o.level = num();
    else if (a == "--body") o.body = num();
    else if (a == "--gun") o.gun = num();
    else if (a == "--ammo") o.ammo = num();
    else if (a == "--time-limit") o.timeLimit = num();
    else if (a == "--score-limit") o.scoreLimit = num();
    else if (a == "--seed") o.seed = o.randSeed = std::uint32_t(std::strtoul(v, nullptr, 0));
    else if (a == "--rand-seed") o.randSeed = std::uint32_t(std::strtoul(v, nullptr, 0));
    else if (a == "--script") o.script = v;
    else if (a == "--net") o.net = v;
    else if (a == "--net-name") o.netName = v;
    else if (a == "--quit-with-players") o.quitWithPlayers = num();
    else if (a == "--clock") o.realClock = std::string(v) == "real";
    else if (a == "--quit-file") o.quitFile = v;
    else if (a == "--shoot") o.shoot = v;
    else if (a == "--script-from-ready") o.scriptFromReady = num() != 0;
    else if (a == "--device") o.device = v;
    else if (a == "--quit-after-end") o.quitAfterEnd = std::strtoull(v, nullptr, 0);
    else if (a == "--max-ms") o.maxMs = std::strtoull(v, nullptr, 0);
    else if (a == "--grab") {
      const char* colon = std::strchr(v, ':');
      if (colon == nullptr) return false;
      o.grabs.emplace_back(std::strtoull(v, nullptr, 0), colon + 1);
    } else {
      std::fprintf(stderr, "match_harness: unknown option %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

// Texts of the game fonts carry я as 0xBF.
std::string FontTextUtf8(const char* text) {
  std::string s = text != nullptr ? text : "";
  for (char& c : s)
    if (static_cast<unsigned char>(c) == 0xBF) c = static_cast<char>(0xFF);
  return host::ToUtf8(s);
}

// Posts one scripted event as the input message a user's action makes.
void PostEvent(const host::ScriptedEvent& e) {
  using Kind = host::ScriptedEvent::Kind;
  host::Message m;
  switch (e.kind) {
    case Kind::Key: {
      const host::PcKey key = host::PcKeyFromSdlScancode(e.code);
      m.id = e.down ? host::kMsgKeyDown : host::kMsgKeyUp;
      m.wparam = key.vk;
      m.lparam = std::intptr_t(host::KeyDataWord(key, !e.down, !e.down));
      break;
    }
    case Kind::Move:
      m.id = host::kMsgMouseMove;
      m.x = e.x;
      m.y = e.y;
      m.lparam = std::intptr_t(e.x | (e.y << 16));
      break;
    case Kind::Button: {
      static const std::uint32_t down[3] = {host::kMsgLButtonDown, host::kMsgMButtonDown,
                                            host::kMsgRButtonDown};
      static const std::uint32_t up[3] = {host::kMsgLButtonUp, host::kMsgMButtonUp, host::kMsgRButtonUp};
      const int b = e.code >= 1 && e.code <= 3 ? e.code - 1 : 0;
      m.id = e.down ? down[b] : up[b];
      // The match keeps the pointer in the middle of the screen.
      m.x = 320;
      m.y = 240;
      break;
    }
    case Kind::Quit:
      host::PostQuit(0);
      return;
    default:  // text input, waits and grabs have no message here
      return;
  }
  m.time = std::uint32_t(host::TickMs());
  if (m.time == 0) m.time = 1;
  host::Post(m);
}

// The slots as one "seen" block: one line a slot.
std::string SeenLines(const Game* game) {
  std::string lines;
  for (int i = 0; i < game->numPlayers; ++i) {
    char line[256];
    std::snprintf(line, sizeof line, "seen %d name %s hits %d taken %d\n", i, FontTextUtf8(SlotName(i)).c_str(),
                  SlotHits(i), SlotHitsTaken(i));
    lines += line;
  }
  return lines;
}

// The slot of the player of that name, -1 when none.
int SlotNamed(const Game* game, const std::string& name) {
  for (int i = 1; i < game->numPlayers; ++i)
    if (FontTextUtf8(SlotName(i)) == name) return i;
  return -1;
}

PlayerProfile ProfileOf(int i) {
  const PlayerProfile* p = GetPlayerProfiles().Get(i);
  return p != nullptr ? *p : PlayerProfile{};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;

  if (!o.realClock) host::InstallManualClock(kClockStartMs);
  std::uint64_t clockBase = kClockStartMs;
  SeedRand(o.seed);
  host::SeedRand15(o.randSeed);

  std::string errors;
  std::string scriptText = o.script;
  for (char& c : scriptText)
    if (c == ';') c = '\n';
  std::vector<host::ScriptedEvent> events = host::ParseInputScript(scriptText, errors);
  if (!errors.empty()) {
    std::fprintf(stderr, "match_harness: script: %s", errors.c_str());
    return 2;
  }

  // Start-up as the program does it: records, settings, log, animation cache.
  CreateDefaultRecords();
  LoadGameSettings();
  SetGameType(o.type);
  SetSelectedPlayer(o.player);
  SetSelectedWeapon(o.rifle);
  SetSelectedArena(o.arena);
  Log log("marksplat.log");
  PvfDatabase pvf;

  NullDevice nullDevice;
  std::unique_ptr<RenderDriver> driver;
  RenderDevice* real = &nullDevice;
  if (o.device == "gl") {
    driver = std::make_unique<RenderDriver>("renderer-gl.so");
    real = driver->IsOk() ? driver->Device() : nullptr;
    if (real == nullptr || !real->Open(640, 480)) {
      std::fprintf(stderr, "match_harness: no renderer device\n");
      return 3;
    }
  }
  ForwardingDevice device(real);
  Keyboard keyboard;
  Mouse mouse;

  // The launch.
  device.textureManager->ReleaseAll();
  FreeMenuSounds();
  if (MatchMusicBank* music = GetMatchMusic()) {
    music->ShuffleCursor(0);
    music->PlayNext(0, 0, 1.0f);
  }
  auto* game = new Game(&log);
  game->pvf = &pvf;
  game->input->keyboard = &keyboard;
  game->input->mouse = &mouse;
  game->display->width = 640;
  game->display->height = 480;
  game->display->device = &device;
  HarnessNet net;
  if (!o.net.empty() && !SetUpHarnessNetwork(net, o.net, o.netName)) {
    std::fprintf(stderr, "match_harness: no network session\n");
    return 4;
  }
  MatchParams p = MatchParamsFor(o.type, o.arena, o.player, o.rifle, GetPlayerProfiles(), GetWeaponTable(),
                                 o.net != "join");
  if (o.level >= 0) p.level = o.level;
  if (o.body >= 0) p.bodyModel = o.body;
  if (o.gun >= 0) p.rifleModel = o.gun;
  if (o.ammo >= 0) p.ammunition = o.ammo;
  if (o.timeLimit >= 0) p.timeLimit = o.timeLimit;
  if (o.scoreLimit >= 0) p.scoreLimit = o.scoreLimit;
  game->timeLimit = p.timeLimit;
  game->scoreLimit = p.scoreLimit;
  if (!o.net.empty()) ApplyHarnessNetwork(net, game, p);
  if (o.realClock) clockBase = std::uint64_t(TimerMs());  // script times count from the match
  const int localProfile = o.player;
  const PlayerProfile before = ProfileOf(localProfile);

  // Every end of frame: the clock moves on, due events are posted, frames
  // asked for are saved, and the match is left a while after its end.
  std::size_t next = 0;
  std::uint64_t overAt = 0;
  bool quitPosted = false;
  std::uint64_t playersAt = 0;
  bool seenPrinted = false;
  std::string lastSeen;
  std::uint64_t lastShot = 0;
  int shots = 0;
  bool shotHome = false;
  int shotTakenBefore = -1;
  std::uint64_t scriptBase = 0;  // with --script-from-ready: when the match became ready
  device.onFrameEnd = [&] {
    const std::uint64_t now = std::uint64_t(TimerMs()) - clockBase;
    for (auto& [at, file] : o.grabs) {
      if (at == 0 || now < at) continue;
      if (Image* frame = device.GrabFrame(3)) frame->Save(file.c_str());
      device.ReleaseFrame();
      at = 0;
    }
    if (game->gameOver && overAt == 0) overAt = std::uint64_t(TimerMs());
    if (o.realClock)
      host::SleepMs(std::uint32_t(kFrameMs));
    else
      host::AdvanceManualClock(kFrameMs);
    if (o.quitWithPlayers > 0 && playersAt == 0 && game->numPlayers >= o.quitWithPlayers)
      playersAt = std::uint64_t(TimerMs());
    const std::uint64_t t = std::uint64_t(TimerMs()) - clockBase;
    if (o.scriptFromReady && scriptBase == 0 && game->numPlayers >= o.quitWithPlayers &&
        !game->waitingForServer && game->players[0] != nullptr && !game->players[0]->protectionActive)
      scriptBase = std::uint64_t(TimerMs());
    // Script times count from the start, or from readiness once it came.
    if (!o.scriptFromReady || scriptBase != 0) {
      const std::uint64_t at = o.scriptFromReady ? std::uint64_t(TimerMs()) - scriptBase : t;
      while (next < events.size() && events[next].atMs <= at) PostEvent(events[next++]);
    }
    // With all the players there: the slots seen (again at every change
    // while they all are), then a while for the others to see theirs before
    // this computer leaves.
    const bool settled = playersAt != 0 && std::uint64_t(TimerMs()) >= playersAt + o.quitAfterEnd;
    if (settled && game->numPlayers >= o.quitWithPlayers) {
      const std::string lines = SeenLines(game);
      if (lines != lastSeen) {
        std::fputs(lines.c_str(), stdout);
        std::fflush(stdout);
        lastSeen = lines;
      }
      seenPrinted = true;
    }
    // The shot on purpose, again until a hit on the target counts.
    const int target = o.shoot.empty() || shotHome ? -1 : SlotNamed(game, o.shoot);
    if (settled && target > 0) {
      Player* victim = game->players[target];
      if (shotTakenBefore < 0) shotTakenBefore = SlotHitsTaken(target);
      if (SlotHitsTaken(target) > shotTakenBefore) {
        std::printf("shot_home after %d shots\n", shots);
        std::fflush(stdout);
        shotHome = true;
      } else if (std::uint64_t(TimerMs()) >= lastShot + kShotEveryMs && victim != nullptr &&
                 !victim->protectionActive && AimAndFire(game, game->players[0], victim, shots)) {
        ++shots;
        lastShot = std::uint64_t(TimerMs());
      }
    }
    const bool released = o.quitFile.empty() ? std::uint64_t(TimerMs()) >= playersAt + o.quitAfterEnd + kLingerMs
                                             : access(o.quitFile.c_str(), F_OK) == 0;
    const bool ended = (overAt != 0 && std::uint64_t(TimerMs()) >= overAt + o.quitAfterEnd) ||
                       (seenPrinted && released);
    if (!quitPosted && (ended || t >= o.maxMs)) {
      host::PostQuit(0);
      quitPosted = true;
    }
  };
  // The pointer rests in the middle of the screen when the match starts.
  host::ScriptedEvent centre;
  centre.kind = host::ScriptedEvent::Kind::Move;
  centre.x = 320;
  centre.y = 240;
  PostEvent(centre);
  while (!o.scriptFromReady && next < events.size() && events[next].atMs == 0) PostEvent(events[next++]);

  InitStartGame(game);
  StartMatch(game, p.level, p.bodyModel, p.rifleModel, 0, p.mode, p.ammunition);
  MainLoop(game);

  std::printf("level %d body %d rifle %d ammo %d mode %d\n", p.level, p.bodyModel, p.rifleModel,
              p.ammunition, p.mode);
  std::printf("limits time %d score %d\n", game->timeLimit, game->scoreLimit);
  std::printf("loaded %d\n", game->loaded);
  std::printf("clock_start_ms %lld\n", (long long)game->clockStart - (long long)clockBase);
  std::printf("game_over_ms %lld\n", overAt != 0 ? (long long)overAt - (long long)clockBase : -1LL);
  std::printf("end_text %s\n", game->gameOver ? FontTextUtf8(EndText()).c_str() : "");
  std::printf("scores red %d blue %d\n", game->redScore, game->blueScore);
  for (int i = 0; i < game->numPlayers; ++i)
    std::printf("slot %d profile %d name %s hits %d taken %d\n", i, SlotProfile(i),
                FontTextUtf8(SlotName(i)).c_str(), SlotHits(i), SlotHitsTaken(i));
  for (int i = 0; i < kTickerLines; ++i) std::printf("ticker %s\n", FontTextUtf8(GetTicker().lines[i]).c_str());
  std::printf("bot_profiles");
  for (int i = 1; i < kMaxPlayers; ++i) std::printf(" %d", game->botProfiles[i]);
  std::printf("\n");
  const PlayerProfile after = ProfileOf(localProfile);
  std::printf("profile %d games %d losses %d wins %d (before %d %d %d)\n", localProfile, after.games,
              after.losses, after.wins, before.games, before.losses, before.wins);

  Game::CloseLog(game);
  CloseHarnessNetwork(net);
  delete game;
  device.textureManager->ReleaseAll();
  FreeMatchMusic();
  FreeMatchSounds();
  std::fflush(stdout);
  return 0;
}

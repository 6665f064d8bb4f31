// One frame of an eight-player match on a data-kit arena, drawn on a device
// that draws nothing: the pellets, the players' updates, the level, sky, gun,
// HUD and texts of GameFrame. The match is set up once, as the launch sets it
// up: a free-for-all, so the first frame adds seven bots, who walk, look and
// shoot in every frame measured; slots the bots do not fill (none, unless a
// body fails to load) are taken by network players standing on their spawn
// points, so the scene holds eight bodies.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/model3ds/model_3ds.h"
#include "engine/render_device.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/timer.h"
#include "game/level/level_map.h"
#include "game/level/resource_index.h"
#include "game/log.h"
#include "game/match/game.h"
#include "game/match/game_frame.h"
#include "game/match/match_params.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"
#include "game/players/player.h"
#include "game/records/default_records.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "host/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "tests/support/null_device.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Match {
  Match() : dir(ScratchDir::kEnter) {
    const std::string command = std::string("'") + MARKSPLAT_MKDATA + "' '" + dir.Path() + "' >/dev/null";
    ok = std::system(command.c_str()) == 0;
    host::InstallManualClock(10000);
    CreateDefaultRecords();
    SetSelectedArena(0);
    game = new Game(&log);
    game->pvf = &pvf;
    game->input->keyboard = &keyboard;
    game->input->mouse = &mouse;
    game->display->width = 640;
    game->display->height = 480;
    game->display->device = &device;
    game->timeLimit = 20;
    game->scoreLimit = 1000;
    InitStartGame(game);
    StartMatch(game, 1, 0, 1, 0, ModeFreeForAll, 120);
    Frame();
    for (int slot = game->numPlayers; slot < kMaxPlayers; ++slot) AddStandIn(slot);
  }
  ~Match() {
    delete game;
    host::RemoveManualClock();
  }
  // A network player of body model slot % 4 on its spawn point.
  void AddStandIn(int slot) {
    ResourceModelRecord record{};
    game->resources->ModelRecord(&record, slot % 4);
    const std::string dir = std::string("graphics.dat/") + record.directory;
    auto* p = new Player(game, 1);
    p->model = new Model3DS((dir + "model.3ds").c_str(), "graphics.dat/bitmaps/skins/");
    p->mesh = p->model->MeshObjectCount() > 0 ? p->model->MeshObjectAt(0) : nullptr;
    if (p->mesh == nullptr) {
      delete p;
      return;
    }
    p->body = new SceneNode;
    p->body->local.SetIdentity();
    p->animModel = pvf.FindOrLoad((dir + "model.pvf").c_str(), nullptr);
    p->queue = new AnimationQueue;
    p->queue->PushRange(0, 31);
    p->mesh->AttachTo(p->body);
    p->body->AttachTo(game->map->scene);
    p->slot = slot;
    game->players[slot] = p;
    ++game->numPlayers;
    p->Respawn(0);
  }
  void Frame() {
    host::AdvanceManualClock(20);
    device.FramePhase(kFrameBegin);
    SetViewport(&device, 0, 0, 640, 480);
    device.Clear(kClearDepthOnly);
    GameFrame(game);
    device.FramePhase(kFrameEnd);
  }

  ScratchDir dir;
  bool ok = false;
  Log log{"marksplat.log"};
  PvfDatabase pvf;
  NullDevice device;
  Keyboard keyboard;
  Mouse mouse;
  Game* game = nullptr;
};

void BM_GameFrame(benchmark::State& state) {
  static Match match;
  if (!match.ok || !match.game->loaded) {
    state.SkipWithError("no match: the data set or the level did not load");
    return;
  }
  for (auto _ : state) match.Frame();
  state.counters["players"] = match.game->numPlayers;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

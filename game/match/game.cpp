/*
 * Builds, starts and tears down a match. The constructor makes what needs no level, such as the
 * resource index, skin styles, splats and bullets; startgame then loads the level with its
 * settings and waypoints and adds the camera, gun, flags and sky. It sets loaded only after its
 * last early return, so a failed start stays recognisable. StartFirstFrame comes later, sets up
 * the local player and adds the bots of the mode. The roster, ticker, waypoints and texture lists
 * are shared by the whole process, so they are reset or emptied here rather than owned by the
 * Game.
 */
#include "game/match/game.h"

#include <cmath>
#include <string>

#include "engine/fly_camera.h"
#include "engine/math/matrix4.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/rand.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "engine/timer.h"
#include "game/hud/first_person_gun.h"
#include "game/hud/game_fonts.h"
#include "game/hud/name_tags.h"
#include "game/level/collision.h"
#include "game/level/level_map.h"
#include "game/level/resource_index.h"
#include "game/level/waypoints.h"
#include "game/match/game_mode.h"
#include "game/match/match_log.h"
#include "game/match/match_sky.h"
#include "game/match/network_branches.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"
#include "game/media/sound_bank.h"
#include "game/players/bot_setup.h"
#include "game/players/player.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "game/rules/flag.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "game/shots/shot_models.h"
#include "host/rand15.h"
#include "host/text1251.h"

namespace {
constexpr const char* kResourceFile = "resource.dat";
constexpr const char* kSkinDirectory = "bitmaps.dat/bitmaps/skins/";
constexpr const char* kSkinFiles[3] = {"ared.jpg", "ablue.jpg", "aneut.jpg"};
constexpr float kMouseScale = 1.5f;
constexpr float kFlySpeed = 0.9f;
constexpr float kFlyAcceleration = 0.001f;
constexpr float kCameraFar = 2000.0f;
constexpr float kCameraNear = 1.0f;
constexpr float kWeldStep = 0.0001f;
constexpr float kFacingReach = 200.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr int kStartFrames = 31;
constexpr int kTotalAmmunition = 400;
constexpr int kProfileDraws = 10000;  // bounds the draw of distinct built-in profiles

// The bots of a match on one computer by GameMode: team 1's roles, then team 2's.
struct BotLine {
  int count;
  int roles[7];
};
struct ModeBots {
  BotLine red, blue;
};
// The rows are indexed by the mode number, so their order must follow the mode values. Each row
// holds seven bots in all, which is also the room in roles; the red line joins team 1 and the blue
// line team 2.
const ModeBots kModeBots[4] = {
    {{3, {BotDefender, BotAttacker, BotAttacker}},
     {4, {BotDefender, BotDefender, BotAttacker, BotAttacker}}},
    {{3, {BotAssassin, BotAssassin, BotAssassin}},
     {4, {BotBodyguard, BotBodyguard, BotPresident, BotBodyguard}}},
    {{3, {BotDefender, BotDefender, BotDefender}},
     {4, {BotAttacker, BotAttacker, BotAttacker, BotAttacker}}},
    {{7, {BotFree, BotFree, BotFree, BotFree, BotFree, BotFree, BotFree}}, {0, {}}},
};

// One camera serves the whole process, so the steps InitStartGame sets stay in force from match to
// match.
FlyCamera& MatchFlyCamera() {
  static FlyCamera camera;
  return camera;
}

// The matrix is stored row by row with four values to a row, so row 2 is elements 8, 9 and 10.
Vec3 Row(const Matrix4& m, int r) { return Vec3(m.m[r * 4], m.m[r * 4 + 1], m.m[r * 4 + 2]); }

// A random built-in (not user-created) profile different from every earlier
// bot entry and from the local player's chosen profile (so no bot plays
// under the local player's name and record); -1 when the table cannot give
// one within a bounded number of draws, so a table without enough built-in
// rows never hangs the start.
std::int32_t DrawBotProfile(const std::int32_t* earlier, int n, std::int32_t local) {
  PlayerProfileTable& table = GetPlayerProfiles();
  const int rows = table.Count();
  if (rows <= 0) return -1;
  for (int attempt = 0; attempt < kProfileDraws; ++attempt) {
    const int i = host::Rand15() % rows;
    const PlayerProfile* p = table.Get(i);
    if (p == nullptr || p->userCreated != 0 || i == local) continue;
    bool taken = false;
    for (int k = 0; k < n; ++k) taken = taken || earlier[k] == i;
    if (!taken) return i;
  }
  return -1;
}
}  // namespace

Game::Game(Log* log_) {
  for (std::int32_t& b : botProfiles) b = -1;
  createdAt = std::int32_t(TimerMs());
  log = log_;
  display = new GameDisplay;
  iniFile = new IniFileRef;
  resources = new ResourceIndex;
  // A missing index does not stop the constructor: it leaves no levels and no models, and
  // startgame then reports the failed load.
  if (!resources->Load(kResourceFile, log)) MATCH_LOG(this, "Loading Resource File Failed!");
  input = new GameInput;
  // The parentheses set every slot to null, which the destructor relies on when it deletes all
  // kMaxPlayers entries.
  players = new Player*[kMaxPlayers]();
  nameTags = new NameTags;
  mouseScale = GetMouseSensitivity() * kMouseScale;

  MATCH_LOG(this, "Initializing Models...");
  skinStyles = NewSkinStyleSet();
  // Four models at most, the same bound that SetUpLocalPlayer puts on its body index.
  for (int i = 0; i < resources->ModelCount() && i < 4; ++i) {
    ResourceModelRecord r;
    resources->ModelRecord(&r, i);
    MATCH_LOG(this, "Adding Model [%s] in %s", r.name, r.directory);
    LoadSkinStyle(skinStyles, i, this, r.directory, r.name);
  }
  MATCH_LOG(this, "Models Initialized OK");

  restartPending = 1;
  MATCH_LOG(this, "Initializing Splats");
  InitSplats();
  MATCH_LOG(this, "Initializing Bullets");
  InitBullets();
  GetWaypointSet().Reset();
}

Game::~Game() {
  delete display;
  display = nullptr;
  delete iniFile;
  delete redFlag;
  delete blueFlag;
  if (players != nullptr) {
    for (int i = 0; i < kMaxPlayers; ++i) delete players[i];
    // This call takes the whole Game, so it has to come while the player array still exists.
    NetReleasePlayers(this);
    delete[] players;
    players = nullptr;
  }
  // The current camera is a process-wide pointer and would dangle if it still named the camera
  // deleted next.
  if (CurrentCamera() == camera) SetCurrentCamera(nullptr);
  delete camera;
  delete gun;
  if (resources != nullptr) resources->Clear();
  delete resources;
  delete input;
  delete nameTags;
  FreeSkinStyleSet(skinStyles);
  DestroyMatchSky(GetSelectedArena());
  // The level's textures were loaded into this shared list, which the map lets go of without
  // freeing, so they are deleted here.
  LevelTextures().DeleteAll();
  FreeFonts();
  FreeSplats();
  FreeBullets();
  if (MatchSoundBank* sounds = GetMatchSounds()) sounds->StopAll();
  // The level goes last: everything above hung in its scene.
  delete map;
}

void Game::CloseLog(Game* game) {
  if (game != nullptr && game->log != nullptr) game->log->Close();
}

void InitStartGame(Game* game) {
  MATCH_LOG(game, "Setup Fonts");
  // Without fonts the log is closed, so later messages write nothing, and the fly camera keeps the
  // steps it had.
  if (!InitFonts(game->log, game->display->device)) {
    MATCH_LOG(game, "ShutDown Game");
    Game::CloseLog(game);
    return;
  }
  FlyCamera& fly = MatchFlyCamera();
  fly.moveStep = Vec3(kFlySpeed, kFlySpeed, kFlySpeed);
  fly.turnStep = Vec3(kFlyAcceleration, kFlyAcceleration, kFlyAcceleration);
  MATCH_LOG(game, "Leaving InitStartGame...");
}

void StartMatch(Game* game, int level, int model, int weapon, int skin, int mode, int ammo) {
  // The order changes on the way: startgame takes the weapon after the mode, and its first and
  // fourth parameters are unnamed and get 0.
  game->startgame(0, level, model, 0, skin, mode, weapon, ammo);
}

// Loads everything the match needs before its first frame. A missing level record, a failed
// geometry load or a failed waypoint load returns early with loaded unset; the map made by then
// stays with the Game until the destructor. A Game is meant to run this once, since the objects
// are created here without freeing earlier ones.
void Game::startgame(int, int level_, int model_, int, int skin_, int mode_, int weapon, int ammo) {
  mode = mode_;
  // The skin picks one of the three names in kSkinFiles, so anything outside 0 to 2 becomes 0.
  skin = skin_ >= 0 && skin_ < 3 ? skin_ : 0;
  model = model_;
  SetMatchMagazineSize(ammo);

  ClearMessages();
  const std::int32_t nobody[kRosterSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
  RosterInit(nobody);
  RosterSetTeams(nobody);
  SetScoreboardX(10.0f);
  SetScoreboardY(10.0f);
  SetScoreboardScale(0.75f);
  if (mode == ModeFreeForAll) {
    TeamSet(0, W1251F("Игра без правил"), 0.5f, 0.5f, 0.5f);
  } else {
    TeamSet(0, W1251F("Красные"), 1.0f, 0.0f, 0.0f);
    TeamSet(1, W1251F("Синие"), 0.0f, 0.0f, 1.0f);
  }

  map = new Map;
  map->log = log;
  MATCH_LOG(this, "[startgame] - Loading level geometry");
  level = level_;
  // Without its level record the match stays unloaded, as after a failed load.
  if (level < 0 || level >= resources->LevelCount()) {
    MATCH_LOG(this, "Load Failed");
    return;
  }
  ResourceLevelRecord record;
  resources->LevelRecord(&record, level);
  // File names are appended directly, so the directory text in the record must end in a slash:
  // "arena/" gives "graphics.dat/arena/level.3ds".
  const std::string directory = std::string("graphics.dat/") + record.directory;
  const std::string levelPath = directory + "level.3ds";
  const std::string textureDir = std::string("bitmaps.dat/") + record.textureDirectory;
  MATCH_LOG(this, "[startgame] - Loading %s, %s", levelPath.c_str(), textureDir.c_str());
  MATCH_LOG(this, "map->Load");
  if (!map->Load(levelPath.c_str(), "", textureDir.c_str(), &LevelTextures())) {
    MATCH_LOG(this, "Load Failed");
    return;
  }
  MATCH_LOG(this, "[startgame] - Loading level settings");
  map->LoadSettings((directory + "level.ldf").c_str());
  WaypointSet& paths = GetWaypointSet();
  // An unreadable file or a wrong marker ends the start here, before the camera, gun and flags
  // exist. A file with the right marker and no paths goes on.
  if (!paths.LoadWaypoints((directory + "waypoint.dat").c_str())) return;
  paths.LinkWaypointPaths();

  MATCH_LOG(this, "[startgame] - Setting up camera");
  camera = new CameraNode;
  // The settings have to be read by now; without their file the base, and so the camera, is at the
  // origin.
  camera->position = map->flagBases[0];
  camera->AttachTo(map->scene);
  map->scene->Update();
  map->scene->Prepare(camera);

  MATCH_LOG(this, "[startgame] - Entering GAMESTATE_GAME");
  MATCH_LOG(this, "[startgame] - Setting up First Person Gun");
  gun = new FirstPersonGun;
  gun->Load(log, &LevelTextures(), display->width, display->height, weapon, 0);
  camera->SetFar(kCameraFar);
  camera->SetNear(kCameraNear);

  // Team numbers and base indices run opposite ways: team 1, the red flag, stands on base 1, and
  // team 2, the blue flag, on base 0.
  redFlag = new Flag(this, 1, map->flagBases[1]);
  blueFlag = new Flag(this, 2, map->flagBases[0]);
  if (redFlag->mesh != nullptr) {
    redFlag->mesh->AttachTo(map->scene);
    redFlag->mesh->name.Assign("redflag");
  }
  if (blueFlag->mesh != nullptr) {
    blueFlag->mesh->AttachTo(map->scene);
    blueFlag->mesh->name.Assign("blueflag");
  }

  MATCH_LOG(this, "we got out of the startgame routine");
  loaded = 1;
  firstFrame = 1;

  // The value returned with the sky replaces the far distance of 2000 set above, so this call must
  // stay after it.
  camera->SetFar(MakeMatchSky(GetSelectedArena(), display->device));
  // The upload waits until the level and the gun have both been given this list to load into.
  LevelTextures().UploadAll(display->device);

  const std::int32_t local = isNetwork ? -1 : GetSelectedPlayer();
  // Entry 0 belongs to the local player and keeps its -1, which no drawn row can equal. Each draw
  // is compared with the entries before it, so the bots get different profiles, and a failed draw
  // stores -1. In a network match local is -1 and excludes nobody.
  for (int i = 1; i < kMaxPlayers; ++i) botProfiles[i] = DrawBotProfile(botProfiles, i, local);

  if (MatchSoundBank* sounds = GetMatchSounds()) {
    sounds->ShuffleCursor(MatchSoundAmbience);
    sounds->PlayNext(MatchSoundAmbience, 0, GetEffectsVolume());
  }
}

void Game::SetUpLocalPlayer() {
  // The roster entry is filled before the player object exists, because the join message and the
  // name tag both read the name through SlotName.
  const int slot = numPlayers;
  if (isNetwork) {
    RosterSetNetSlot(slot, 0, NetLocalPlayerName(this), 0, 0);
  } else {
    RosterSetSlot(slot, GetSelectedPlayer());
    RosterSetTeam(slot, 0);
  }
  if (mode != ModeFreeForAll)
    AddMessageText(std::int32_t(TimerMs()) - createdAt, 0, JoinTeam(SlotName(slot), 0));

  MATCH_LOG(this, "[startgame] - Setting up Animation Queue");
  auto* p = new Player(this, 1);
  int body = model;
  if (isNetwork) {
    p->netId = selfId;
    // A network player gets one of the first two bodies at random instead of the chosen model.
    body = Rand() % 2;
  }
  if (body < 0 || body >= 4) body = 0;
  // The record starts out empty, so with a body beyond the index the directory is an empty text,
  // and the test on the body further down gives the player up.
  ResourceModelRecord record{};
  if (body < resources->ModelCount()) resources->ModelRecord(&record, body);
  const std::string directory = std::string("graphics.dat/") + record.directory;

  p->animModel = pvf != nullptr ? pvf->FindOrLoad((directory + "model.pvf").c_str(), log) : nullptr;
  p->body = new SceneNode;
  p->model = new Model3DS((directory + "model.3ds").c_str(), kSkinDirectory);
  p->mesh = p->model->MeshObjectCount() > 0 ? p->model->MeshObjectAt(0) : nullptr;
  if (p->mesh == nullptr || p->mesh->mesh == nullptr || body >= resources->ModelCount()) {
    // Without a body the match stays unloaded: only the centre lines.
    p->mesh = nullptr;
    delete p;
    loaded = 0;
    return;
  }
  // The player is entered only once its body has passed the test, so a failure above leaves the
  // slot null and the count unchanged; StartFirstFrame checks for that null.
  players[slot] = p;
  ++numPlayers;
  p->mesh->local.Orthonormalise();
  p->mesh->mesh->Weld(kWeldStep);
  // The bounds follow the welding so that they describe the final mesh.
  p->mesh->UpdateBounds();

  MATCH_LOG(this, "[startgame] - Setting up Animation Queue");
  p->magazine = p->capacity = MatchMagazineSize();
  // Loaded and spare rounds add up to 400: a magazine of 30 leaves 370 in reserve.
  p->reserve = kTotalAmmunition - MatchMagazineSize();
  p->queue = new AnimationQueue;

  Texture* skinTexture = SkinTextures().Get((directory + kSkinFiles[skin]).c_str(), 3);
  // The skin may be missing; the conversion is then skipped and the mesh is handed a null texture.
  if (skinTexture != nullptr) skinTexture->ConvertTo(16);
  SetMeshTexture(p->mesh, skinTexture, 0);

  p->body->position = Vec3(0, 0, 0);
  p->mesh->position = Vec3(0, 0, 0);
  if (isNetwork) {
    NetPlaceLocalPlayer(this, p, body);
  } else {
    p->Respawn(1);
  }

  // The mesh sits at the body's origin, so the body's third axis times 200 is a point for it to
  // face: with an unturned body that is (0, 0, 200).
  const Vec3 target = Row(p->body->local, 2) * kFacingReach;
  const Vec3 up(0.0f, -1.0f, 0.0f);
  LookAt(&p->mesh->local, &p->mesh->position, &target, &up);
  p->mesh->AttachTo(p->body);
  if (map != nullptr && map->scene != nullptr) p->body->AttachTo(map->scene);
  if (model == 2) {
    Matrix4 turn;
    // Model 2 needs a further quarter turn, which has to follow LookAt because that call sets the
    // same matrix.
    EulerMatrix(turn, 0.0f, -kHalfPi, 0.0f);
    p->mesh->local.Multiply(p->mesh->local, turn);
  }

  p->mesh->name.Assign("PlayerMesh");
  const Vec3 tagColour(0.9f, 0.4f, 0.4f);
  nameTags->SetTag(0, SlotName(0), GetFont(kFontNormal1), &tagColour);
  p->nameTag = nameTags->TagObject(0);
  if (p->nameTag != nullptr) p->nameTag->AttachTo(p->mesh);

  p->queue->PushRange(BodyAnimationRanges[0].first, kStartFrames);
  p->kind = PlayerLocal;
  p->fireInterval = kLocalFireInterval;
  p->lastShot = TimerMs();
}

// The first frame of a match: the local player, the bots by mode, uploads.
void StartFirstFrame(Game* game) {
  game->SetUpLocalPlayer();
  Player* local = game->players[0];
  if (local != nullptr) {
    // SetUpLocalPlayer has just hung the tag on the mesh; it is taken off again so that the
    // player's own name is not drawn in the scene.
    if (local->nameTag != nullptr) local->nameTag->Detach();
    local->clock = TimerMs();
  }
  // The mode is used as an index into kModeBots, so a value outside 0 to 3 adds no bots, and
  // neither does a network match.
  if (!game->isNetwork && game->mode >= 0 && game->mode < 4) {
    const ModeBots& bots = kModeBots[game->mode];
    for (int i = 0; i < bots.red.count; ++i) addbot(game, 1, bots.red.roles[i]);
    for (int i = 0; i < bots.blue.count; ++i) addbot(game, 2, bots.blue.roles[i]);
  }
  // Uploading comes after the local player and the bots are set up, so that textures added on the
  // way are included.
  SkinTextures().UploadAll(game->display->device);
  game->nameTags->Upload(game->display->device);
  game->restartPending = 0;
}

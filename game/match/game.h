// The match object: one per match, created by the launch, which fills in the
// display, input, animation cache, network and limit fields, then calls
// InitStartGame, StartMatch and MainLoop, closes the log and destroys it.
// The local player and the bots are created by the first frame.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class CameraNode;
class FirstPersonGun;
class Keyboard;
class Log;
class Map;
class Mouse;
class NameTags;
class NetTransport;
class Player;
class PvfDatabase;
class RenderDevice;
class ResourceIndex;
class SkinStyleSet;
class TextureList;
class Flag;

inline constexpr int kMaxPlayers = 8;

struct GameDisplay {
  std::int32_t width = 0;
  std::int32_t height = 0;
  RenderDevice* device = nullptr;
};

// The name of the settings file the match object carries; it is never opened.
struct IniFileRef {
  const char* path = "./marksplat.ini";
};

struct GameInput {
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;
};

class Game {
 public:
  // Clears every field, loads "resource.dat", builds the splat and pellet
  // pools and resets the bot paths; restart pending.
  explicit Game(Log* log);
  // The fields alone, nothing loaded or built (matches assembled by hand in
  // tests). The destructor must not run on such an object.
  struct FieldsOnly {};
  explicit Game(FieldsOnly) {
    for (std::int32_t& b : botProfiles) b = -1;
  }
  // Deletes what the match made, the players, flags, camera and pools before
  // the map whose scene they hang in; stops the match sounds.
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The local player in slot 0: roster slot, body, skin, ammunition, name tag,
  // its first placement. Called by the first frame.
  void SetUpLocalPlayer();
  // Closes the shared log ("Log Closed"); nothing is logged after it.
  static void CloseLog(Game* game);

  // The match's own step: loads the level and everything placed in it (see
  // the launch's order). Parameters: an ignored word, the level record, the
  // body model, an ignored word, the skin kind, the GameMode, the gun kind and
  // the magazine size.
  void startgame(int unused1, int level, int model, int unused2, int skin, int mode, int weapon,
                 int ammo);

  Log* log = nullptr;
  GameDisplay* display = nullptr;
  IniFileRef* iniFile = nullptr;
  NameTags* nameTags = nullptr;
  Flag* redFlag = nullptr;
  Flag* blueFlag = nullptr;
  std::int32_t blueScore = 0;  // roster team 1
  std::int32_t redScore = 0;   // roster team 0
  Player** players = nullptr;  // kMaxPlayers slots
  std::int32_t numPlayers = 0;
  std::int32_t botProfiles[kMaxPlayers];

  // ---- Network match (set by the launch) ----
  NetTransport* net = nullptr;
  std::uint32_t selfId = 0;  // the own session player's id
  std::uint8_t isHost = 0;
  std::uint8_t isNetwork = 0;
  std::int32_t lastSend = 0;
  std::uint8_t waitingForServer = 0;

  CameraNode* camera = nullptr;
  FirstPersonGun* gun = nullptr;
  std::int32_t mode = 0;  // GameMode
  ResourceIndex* resources = nullptr;
  GameInput* input = nullptr;
  Map* map = nullptr;
  std::int32_t level = 0;
  std::int32_t view = 0;  // 0 first person (gun drawn), 1 the local body shown
  float mouseScale = 0.0f;
  std::int32_t loaded = 0;
  std::int32_t clockStart = 0;
  std::int32_t createdAt = 0;
  std::uint8_t firstFrame = 0;
  std::int32_t timeLimit = 0;   // minutes
  std::int32_t scoreLimit = 0;  // points or hits
  std::uint8_t gameOver = 0;
  std::uint8_t restartPending = 0;
  std::int32_t model = -1;
  std::int32_t skin = 0;  // 0 "ared.jpg", 1 "ablue.jpg", 2 "aneut.jpg"
  std::int32_t emptyBlinkTime = 0;
  std::uint8_t emptyBlink = 0;
  std::uint8_t emptyBlinkPhase = 0;
  std::int32_t defenceStart = 0;
  std::int32_t timeUp = 0;
  std::int32_t defenceUp = 0;
  SkinStyleSet* skinStyles = nullptr;
  PvfDatabase* pvf = nullptr;
};

// Called by the launch right after the constructor: the game fonts and the
// free camera's speeds.
void InitStartGame(Game* game);
// The match entry of the launch; runs startgame with the skin kind and the
// arguments in startgame's order.
void StartMatch(Game* game, int level, int model, int weapon, int skin, int mode, int ammo);

// The process-wide state of the match kept outside the object: the
// magazine size of the match (set by startgame), the level texture list
// (level, gun, HUD and splat textures) and the skin texture list.
std::int32_t MatchMagazineSize();
void SetMatchMagazineSize(std::int32_t size);
TextureList& LevelTextures();
TextureList& SkinTextures();

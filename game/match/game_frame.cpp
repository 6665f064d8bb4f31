/*
 * Advances and draws one frame of the match. GameFrame hands a pending restart to StartFirstFrame,
 * and without a loaded level draws the centre lines alone. Otherwise pellets move before the
 * players are updated, then network, scene, end rules, sound and HUD follow. Text for the two
 * centre lines is set along the way and drawn last, over the rest.
 */
#include "game/match/game_frame.h"

#include <cstdio>

#include "engine/font.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/timer.h"
#include "game/hud/game_fonts.h"
#include "game/level/collision.h"
#include "game/level/level_map.h"
#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/match_clock.h"
#include "game/match/match_log.h"
#include "game/match/match_sky.h"
#include "game/match/network_branches.h"
#include "game/media/sound_bank.h"
#include "game/players/player.h"
#include "game/records/settings.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/text1251.h"
#include "platform/keyboard.h"

namespace {
constexpr int kScanF1 = 0x3B;
constexpr int kScanF3 = 0x3D;
constexpr int kKilledCountdown = 4;
constexpr float kScreenWidth = 640.0f;

bool KeyDown(const Game* g, int scan) {
  return g->input != nullptr && g->input->keyboard != nullptr && g->input->keyboard->keyDown != nullptr &&
         g->input->keyboard->keyDown[scan] != 0;
}

RenderDevice* Device(const Game* g) { return g->display != nullptr ? g->display->device : nullptr; }

// Text with a game font; nothing with a missing or failed font.
void Text(Font* font, RenderDevice* device, float x, float y, const char* text) {
  if (font != nullptr && !font->NotReady()) font->Print(device, x, y, text);
}
int Width(const Font* font, const char* text) {
  return font != nullptr && !font->NotReady() ? int(font->TextWidth(text)) : 0;
}

void SetHidden(SceneNode* node, bool hidden) {
  if (node == nullptr) return;
  if (hidden) {
    node->flags |= kNodeHidden;
  } else {
    node->flags &= ~kNodeHidden;
  }
}

// The protection countdown of one player, stepped once a second.
void StepProtection(int i, Player* p, std::uint32_t now) {
  if (!p->protectionActive) return;
  // Unsigned subtraction stays right when the timer wraps. The start moves to now, so a late frame
  // costs one step, not several.
  if (now - p->protectionStart > 1000u) {
    --p->protectionCounter;
    p->soundPlayed = 0;
    p->protectionStart = now;
  }
  const int c = p->protectionCounter;
  if (i == 0) {
    static const char* const kCount[3] = {"1", "2", "3"};
    if (c >= 1 && c <= 3) {
      SetCentreLine(2, kCount[c - 1]);
      if (!p->soundPlayed) {
        if (MatchSoundBank* sounds = GetMatchSounds()) sounds->PlayAt(MatchSoundCountdown, c - 1, 0, 1.0f);
        p->soundPlayed = 1;
      }
    } else if (c == 0) {
      SetCentreLine(2, "");
      SetHidden(p->mesh, false);
      p->invulnerable = 0;
    } else if (c == -3) {
      p->protectionActive = 0;
    }
    return;
  }
  // The other players stay frozen and hidden while the count is above 0; at 0 they are placed
  // again and shown.
  if (c > 0) {
    p->frozen = 1;
    SetHidden(p->mesh, true);
    SetHidden(p->nameTag, true);
  } else if (c == 0) {
    p->invulnerable = 0;
    p->frozen = 0;
    p->Respawn(0);
    SetHidden(p->mesh, false);
    SetHidden(p->nameTag, false);
  }
}
}  // namespace

void FlyPellets(Game* g) {
  // The player meshes are registered with the collision code just for the pellets' flight and
  // cleared again below.
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i) {
    Player* p = g->players[i];
    SetCollisionExtra(i, p != nullptr ? p->mesh : nullptr);
  }
  const std::uint32_t now = TimerMs();
  for (int i = 0; i < kPelletsPerPool; ++i) {
    for (int pool = 0; pool < 2; ++pool) {
      Bullet* b = &PelletPool(pool)[i];
      // A startTime of 0 marks a free slot. It is tested again after UpdateBullet in case the
      // flight ended there; the age would otherwise be counted from 0 and the slot freed twice.
      if (b->startTime == 0) continue;
      UpdateBullet(b);
      if (b->startTime != 0 && now - b->startTime > kPelletLifeMs) FreeBullet(b);
    }
  }
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i) ClearCollisionExtra(i);
  ExpireSplats(SplatPool(0));
  ExpireSplats(SplatPool(1));
}

void UpdatePlayers(Game* g) {
  if (g->gameOver) return;
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i) {
    Player* p = g->players[i];
    if (p == nullptr) continue;
    MATCH_LOG(g, "%s", W1251("Тип игрока:"));
    // Frozen skips the update alone. Protection must still be stepped, or the count that unfreezes
    // a player would stop.
    if (!p->frozen) p->Update();
    if (p->dead) {
      // In timed defence the local player comes back as an observer, while other dead players are
      // left as they are here. Free for all and capture the flag bring everyone back; in the
      // remaining modes this step does nothing for the dead.
      if (g->mode == ModeTimedDefence && i == 0) {
        p->Respawn(0);
        p->observer = 1;
        ShowCentreMessage(W1251F("УБИТ!"), kKilledCountdown);
      } else if (g->mode == ModeFreeForAll || g->mode == ModeCaptureTheFlag) {
        p->dead = 0;
        p->Respawn(1);
        if (i == 0) ShowCentreMessage(W1251F("УБИТ!"), kKilledCountdown);
      }
    }
    StepProtection(i, p, TimerMs());
  }
}

void DrawClocksAndTexts(Game* g) {
  RenderDevice* device = Device(g);
  const std::uint32_t now = TimerMs();
  // GameFrame has already used firstFrame to set the local player's clock, so it is cleared only
  // here. Starting the clocks now keeps loading time out of them.
  if (g->firstFrame) {
    g->clockStart = std::int32_t(now);
    if (g->mode == ModeTimedDefence) g->defenceStart = std::int32_t(now);
    g->firstFrame = 0;
  }
  Font* small = GetFont(kFontNormal1);
  if (small != nullptr && !small->NotReady()) {
    DrawTicker(device, small);
    DrawScoreboard(device, small);
  }
  const int w = g->display->width, h = g->display->height;
  char clock[kClockTextSize];
  // timeUp, like defenceUp below, is written after this frame's ApplyEndRules, so a new value is
  // there for it only in the next frame.
  MatchClockText(std::int32_t(now) - g->clockStart, g->timeLimit, clock, &g->timeUp);
  Font* time = GetFont(kFontTime);
  // Centred in a box 101 wide that starts at w - 106: with w 640 and a text width of 41, x is 30 +
  // 534 = 564. Measuring a fixed text keeps the clock from shifting as its digits change.
  Text(time, device, float(int(float(101 - Width(time, "00:00")) * 0.5f + float(w - 106))),
       float(h - 162), clock);

  Player* local = g->numPlayers > 0 ? g->players[0] : nullptr;
  char ammo[16];
  std::snprintf(ammo, sizeof ammo, "%d", local != nullptr ? local->magazine : 0);
  Font* ammoFont = GetFont(kFontAmmo);
  Text(ammoFont, device, float(int(float(101 - Width(ammoFont, ammo)) * 0.5f + float(w - 106))),
       float(h - 139), ammo);

  if (g->mode == ModeTimedDefence) {
    char defence[kClockTextSize];
    DefenceClockText(std::int32_t(now) - g->defenceStart, defence, &g->defenceUp);
    if (!g->gameOver) {
      const char* label = W1251F("Время защитников:");
      const int zero = Width(small, "0:00");
      Text(small, device, float(635 - zero - Width(small, label)), 10.0f, label);
      Text(small, device, float(635 - zero), 10.0f, defence);
    }
  }
}

void DrawCentreLines(Game* g) {
  Font* big = GetFont(kFontBig);
  const float ys[2] = {190.0f, 290.0f};
  for (int line = 1; line <= 2; ++line) {
    const char* text = CentreLine(line);
    Text(big, Device(g), float(int((kScreenWidth - float(Width(big, text))) * 0.5f)), ys[line - 1], text);
  }
}

void GameFrame(Game* g) {
  if (g == nullptr) return;
  if (g->loaded && g->restartPending) StartFirstFrame(g);
  if (!g->loaded) {
    DrawCentreLines(g);
    return;
  }
  Player* local = g->numPlayers > 0 ? g->players[0] : nullptr;
  const std::uint32_t now = TimerMs();
  if (g->firstFrame && local != nullptr) local->clock = now;

  if (local != nullptr) {
    if (KeyDown(g, kScanF1)) {
      if (local->nameTag != nullptr) local->nameTag->Detach();
      g->view = 0;
    }
    // Tested after F1, so F3 wins when both are held.
    if (KeyDown(g, kScanF3)) {
      if (local->nameTag != nullptr) local->nameTag->AttachTo(local->body);
      g->view = 1;
    }
  }

  if (CentreCountdown() == -1) {
    if (g->waitingForServer) {
      SetCentreLine(1, W1251F("ОЖИДАНИЕ СЕРВЕРА"));
    } else if (local != nullptr && local->observer) {
      SetCentreLine(1, W1251F("НАБЛЮДАТЕЛЬ"));
    } else {
      SetCentreLine(1, "");
    }
  } else {
    StepCentreCountdown(now);
  }

  FlyPellets(g);
  UpdatePlayers(g);
  if (g->isNetwork) NetFrame(g);

  RenderDevice* device = Device(g);
  DrawMatchSky(GetSelectedArena(), device, g->camera, float(TimerMs()) * 0.01f);
  g->map->Render(device, g->camera);

  if (g->mode != ModeFreeForAll) {
    TeamSetScore(0, g->redScore);
    TeamSetScore(1, g->blueScore);
  }
  ApplyEndRules(g);

  // Asked every frame, so the next track starts as soon as group 0 falls silent; the ambience
  // below works the same way.
  if (MatchMusicBank* music = GetMatchMusic(); music != nullptr && !music->IsGroupPlaying(0)) {
    music->ShuffleCursor(0);
    music->PlayNext(0, 0, GetMusicVolume());
  }
  if (MatchSoundBank* sounds = GetMatchSounds();
      sounds != nullptr && !sounds->IsGroupPlaying(MatchSoundAmbience)) {
    sounds->ShuffleCursor(MatchSoundAmbience);
    sounds->PlayNext(MatchSoundAmbience, 0, GetEffectsVolume());
  }

  DrawGunAndHud(g);
  DrawClocksAndTexts(g);
  DrawCentreLines(g);
}

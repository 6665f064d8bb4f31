// The gun pass and the head-up display sprites of a frame.
#include "engine/render_device.h"
#include "engine/timer.h"
#include "game/hud/first_person_gun.h"
#include "game/hud/hud.h"
#include "game/match/game.h"
#include "game/match/game_frame.h"
#include "game/players/player.h"
#include "game/rules/flag.h"

namespace {
constexpr std::uint32_t kBlinkMs = 100;
}  // namespace

void SetGunAction(Game* game, int action) {
  if (game != nullptr && game->gun != nullptr) game->gun->pendingAction = action;
}

// Advances and draws the gun, then lays the sprites over it. The gun is updated in every view and
// only its drawing depends on view 0, so its state keeps moving while it is not shown.
void DrawGunAndHud(Game* g) {
  FirstPersonGun* gun = g->gun;
  RenderDevice* device = g->display->device;
  if (gun == nullptr || device == nullptr) return;
  const int w = g->display->width, h = g->display->height;
  gun->Update(0);
  if (g->view == 0) gun->Draw(device, w, h);

  const std::uint32_t now = TimerMs();
  if (g->emptyBlink) {
    // The phase flips at most once per call, so with frames longer than 100 ms the warning changes
    // once a frame.
    if (now - std::uint32_t(g->emptyBlinkTime) >= kBlinkMs) {
      g->emptyBlinkPhase ^= 1;
      g->emptyBlinkTime = std::int32_t(now);
    }
    if (g->emptyBlinkPhase) DrawHudSprite(device, gun->hud[kHudEmptyWarning]);
  }
  const Player* local = g->numPlayers > 0 ? g->players[0] : nullptr;
  // The meter is set before it is drawn below, and shows a full 1.0 when there is no local player.
  UpdateGasMeter(gun->hud[kHudGasMeter], local != nullptr ? local->gas : 1.0f, w, h);
  if (g->redFlag != nullptr && g->redFlag->carried) DrawHudSprite(device, gun->hud[kHudRedFlag]);
  if (g->blueFlag != nullptr && g->blueFlag->carried) DrawHudSprite(device, gun->hud[kHudBlueFlag]);
  if (!gun->isPump) {
    DrawHudSprite(device, gun->hud[kHudGasBack]);
    DrawHudSprite(device, gun->hud[kHudGasMeter]);
  }
  DrawHudSprite(device, gun->hud[kHudRifle]);
  DrawHudSprite(device, gun->hud[kHudClockBox]);
  DrawHudSprite(device, gun->hud[kHudBackPlate]);
  // The flush comes last so that it covers the sprites queued above.
  device->FramePhase(kFrameFlush);
}

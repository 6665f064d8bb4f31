/*
 * Runs the match until it is told to quit. Each turn empties the message queue, checks the keys,
 * opens and clears the device frame, calls GameFrame and closes the device frame. A quit message
 * returns before drawing, while g_quit is tested only after the device frame is closed.
 */
#include "game/match/main_loop.h"

#include "engine/render_device.h"
#include "game/match/game.h"
#include "game/match/game_frame.h"
#include "game/match/match_log.h"
#include "game/match/screenshot.h"
#include "game/records/settings.h"
#include "host/messages.h"
#include "host/sdl_input.h"
#include "platform/keyboard.h"

namespace {
constexpr int kScanF12 = 0x58;
constexpr int kScanEscape = 0x01;
constexpr int kMessageBatch = 5;
constexpr int kNoClearArena = 2;
int g_quit = 0;

bool KeyDown(const Game* g, int scan) {
  return g->input != nullptr && g->input->keyboard != nullptr && g->input->keyboard->keyDown != nullptr &&
         g->input->keyboard->keyDown[scan] != 0;
}

// Handles waiting messages in batches; false when the quit message came.
bool PumpMessages() {
  host::Message m;
  // The outer loop goes on until the queue is empty, so the batch of five does not limit the
  // messages handled per frame.
  while (host::Look(m)) {
    for (int i = 0; i < kMessageBatch && host::Look(m); ++i) {
      if (host::Fetch(m) == 0) return false;
      host::Translate(m);
      host::Dispatch(m);
    }
  }
  return true;
}
}  // namespace

void SetMatchQuit() { g_quit = 1; }
bool MatchQuitRequested() { return g_quit != 0; }

void MainLoop(Game* game) {
  // The flag outlives a match; left set, it would end the next one after its first frame.
  g_quit = 0;
  // Mouse look through the relative pointer for the length of the match.
  struct RelativePointer {
    RelativePointer() { host::SetRelativePointer(true); }
    ~RelativePointer() { host::SetRelativePointer(false); }
  } pointer;
  MATCH_LOG(game, "Entering Main Loop");
  RenderDevice* device = game->display->device;
  static const float kClearColour[3] = {0.05f, 0.05f, 0.05f};
  for (;;) {
    if (!PumpMessages()) return;
    if (KeyDown(game, kScanF12)) TakeScreenshot(device, "sx", "jpg");
    if (KeyDown(game, kScanEscape)) g_quit = 1;
    if (device != nullptr) {
      device->FramePhase(kFrameBegin);
      device->SetClearColour(kClearColour);
      SetViewport(device, 0, 0, game->display->width, game->display->height);
      // Arena 2 goes through ClearDevice. The others clear depth only, so the old colours stay
      // until the sky and level are drawn over them.
      if (GetSelectedArena() == kNoClearArena) {
        ClearDevice(device);
      } else {
        device->Clear(kClearDepthOnly);
      }
    }
    GameFrame(game);
    if (device != nullptr) {
      device->FramePhase(kFrameEnd);
      MATCH_LOG(game, "Debug Stats:  P*in: %d, P*out: %d", device->polygonsIn, device->polygonsOut);
    }
    if (g_quit) return;
  }
}

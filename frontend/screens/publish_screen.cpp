/*
 * Shows a tumbling product box and one picture until the user acts or a fixed time passes. Nearly
 * all of the screen is data in kSpec, including the two drawing functions that the cycle gets as
 * callbacks; Frame adds only the check for Escape and the mouse buttons. That check chooses the
 * main menu, while the time-out leads to the publisher logo.
 */
#include "frontend/screens/publish_screen.h"

#include "frontend/screen_states.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/menu_backdrop.h"
#include "menulib/picture.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

constexpr int kEscapeScan = 0x01;

// The fixed pictures brighten with the base fade and carry no colour waves.
void DrawBackgroundPlain(RenderDevice* device, TiledPicture* picture, float baseFade, float, float t) {
  DrawMenuBackground(device, picture, baseFade, 0.0f, t);
}
void DrawOverlayPlain(RenderDevice* device, TiledPicture* picture, float baseFade, float, float t) {
  DrawMenuOverlay(device, picture, baseFade, 0.0f, t);
}

const IconSpec kIcons[] = {
    {.model = "data/mnu/publish/package.3ds", .textureDir = "data/mnu/publish/", .delayMs = 500, .endSize = 10.0f,
     .x = 320, .y = 240, .draw = DrawTumblingIconCalm, .speed = 0.008f, .timeOffset = 700.0f},
};
const PictureSpec kPictures[] = {
    {.file = "data/mnu/publish/bs.tga", .delayMs = 1000, .endSize = 0.8f, .x = 218, .y = 268,
     .draw = DrawPictureButton, .speed = 0.0f},
};
const LineSpec kLines[] = {{}};  // one swaying line that stays empty

// With idleFromStart the 8000 ms count from the start of the screen, so moving the mouse does not
// put off the time-out.
const ScreenSpec kSpec{.iconLight = 0.3f,
                       .iconLightAfter = 1.0f,
                       .background = "menu.dat/img01.jpg",
                       .overlay = "menu.dat/img11.jpg",
                       .icons = kIcons,
                       .pictures = kPictures,
                       .lines = kLines,
                       .idleMs = 8000,
                       .idleFromStart = true,
                       .idleResult = StatePublisherLogo,
                       .cornerLogo = false,
                       .music = MusicOrder::PlayThenShuffle,
                       .drawBackground = DrawBackgroundPlain,
                       .drawOverlay = DrawOverlayPlain};

}  // namespace

PublishScreen::PublishScreen() : CycleScreen(kSpec) {}

void PublishScreen::Frame(ScreenRun& run) {
  // Escape or any button chooses the main menu; moving the mouse does nothing.
  const bool escape = run.keyboard != nullptr && run.keyboard->keyDown != nullptr && run.keyboard->keyDown[kEscapeScan];
  // Without a keyboard or its key table escape is false, and the mouse buttons alone can still
  // choose the menu.
  if (escape || Mouse::Buttons() != 0) run.Choose(StateMainMenu);
}

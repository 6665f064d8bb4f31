// Icons, flying text, pictures and the menu backdrop drawn through the built
// renderer module on the data kit's files, checked in the grabbed frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render_device.h"
#include "engine/render_driver.h"
#include "engine/texture.h"
#include "host/clock.h"
#include "host/module.h"
#include "host/text1251.h"
#include "menulib/icon3d.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/icon_scene.h"
#include "menulib/menu_backdrop.h"
#include "menulib/picture.h"
#include "menulib/text_items.h"
#include "menulib/text_line.h"
#include "menulib/tiled_picture.h"
#include "platform/image.h"
#include "tests/menulib/data_kit.h"

namespace {

// Draws menu pieces through the renderer module, loaded at run time, and judges them by the pixels
// of grabbed frames. The fixture loads the driver, opens a 640 x 480 device and installs a manual
// clock. A test puts its drawing between BeginFrame, which clears to kClear, and EndFrame, which
// ends the frame and returns the grabbed image. A pixel still in the clear colour counts as one
// that nothing covered. The image belongs to the device, so a test reads it first and calls
// ReleaseFrame afterwards.
constexpr float kClear[3] = {1.0f, 0.0f, 1.0f};  // magenta: never in the data kit's menus

struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};

// Rows lie pitch bytes apart, so y steps by pitch and not by width * 3. The frame must hold 3
// bytes a pixel, blue first, as GrabFrame(3) is asked for. Nothing checks the bounds: callers keep
// x and y inside the frame.
Bgr At(const Image* frame, int x, int y) {
  const std::uint8_t* p = frame->pixels + y * frame->pitch + x * 3;
  return {p[0], p[1], p[2]};
}

// Leaves a margin around (255, 0, 255) for small rounding. The bounds are exclusive: red 241,
// green 14, blue 241 is clear, but red 240 is not.
bool IsClear(const Bgr& c) { return c.r > 240 && c.g < 15 && c.b > 240; }

// Pixels in the box that are not the clear colour.
int Drawn(const Image* frame, int x0, int y0, int x1, int y1) {
  int n = 0;
  // The box is half-open and clipped to the 640 x 480 frame, so a box hanging over an edge counts
  // just its visible part.
  for (int y = std::max(0, y0); y < std::min(480, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(640, x1); ++x) n += !IsClear(At(frame, x, y));
  return n;
}

class MenuPiecesThroughModule : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<RenderDriver>("renderer-gl.so");
    ASSERT_TRUE(driver->IsOk()) << host::ModuleError();
    device = driver->Device();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(640, 480), 1);
    host::InstallManualClock(1000);
  }
  void TearDown() override {
    host::RemoveManualClock();
    // gtest calls TearDown even after a failed ASSERT in SetUp, so the device can still be null
    // here. Textures are released while the device is still open.
    if (device != nullptr) {
      device->textureManager->ReleaseAll();
      device->Close();
    }
  }
  void BeginFrame() {
    device->FramePhase(kFrameBegin);
    device->SetClearColour(kClear);
    ClearDevice(device);
  }
  // Presents the frame and grabs it (the device keeps the image).
  const Image* EndFrame(const char* keepAs) {
    device->FramePhase(kFrameEnd);
    Image* frame = device->GrabFrame(3);
    const char* dir = std::getenv("MARKSPLAT_FRAME_DIR");
    // Nothing is saved unless MARKSPLAT_FRAME_DIR is set. A null frame is passed on for the test's
    // own ASSERT to report.
    if (dir != nullptr && frame != nullptr) {
      std::unique_ptr<Image> copy(frame->Clone());
      if (copy) copy->Save((std::string(dir) + "/" + keepAs + ".jpg").c_str());
    }
    return frame;
  }

  menu_test::InDataKit kit;
  // Gives out the device pointer below; TearDown closes the device before this member is
  // destroyed.
  std::unique_ptr<RenderDriver> driver;
  RenderDevice* device = nullptr;
};

// White picture, white corners and full alpha over magenta: a gap between tiles would leave clear
// pixels, so the count must reach 640 * 480 = 307200.
TEST_F(MenuPiecesThroughModule, ATiledPictureCoversItsRectangleWithoutGapsWhateverTheSeams) {
  Image white(640, 480, IMG_RGB888);
  for (int i = 0; i < 640 * 480 * 3; ++i) white.pixels[i] = 255;
  TiledPicture picture(&white);
  ASSERT_EQ(picture.notReady, 0);
  picture.Upload(device);
  TiledCorners corners;
  for (int i = 0; i < 4; ++i) {
    corners.depth[i] = 2000.0f;
    corners.alpha[i] = 1.0f;
    corners.colour[i] = Vec3(1, 1, 1);
  }
  const float seams[][2] = {{0, 0}, {27.5f, -31.25f}, {-32, 32}};
  for (const auto& s : seams) {
    SCOPED_TRACE(testing::Message() << s[0] << ", " << s[1]);
    BeginFrame();
    picture.seamWobbleX = s[0];
    picture.seamWobbleY = s[1];
    // Ten units past the screen on each side, which keeps the picture's outer edges out of view
    // and leaves the inner seams as the place where a gap could show.
    const float rect[4] = {-10.0f, -10.0f, 650.0f, 490.0f};
    device->SetRenderState(kStateScreenSpace, 0);
    picture.Draw(device, rect, &corners);
    device->SetRenderState(kStateScreenSpace, 1);
    const Image* frame = EndFrame("tiled-white");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Drawn(frame, 0, 0, 640, 480), 640 * 480);
    device->ReleaseFrame();
  }
}

TEST_F(MenuPiecesThroughModule, AMenuFrameShowsBackdropIconsPictureAndText) {
  TiledPicture background("menu.dat/men5.jpg"), overlay("menu.dat/men3.jpg");
  ASSERT_EQ(background.notReady, 0);
  ASSERT_EQ(overlay.notReady, 0);
  background.Upload(device);
  overlay.Upload(device);
  SetAdditiveBlend(&overlay);
  Picture picture("data/mnu/publish/bs.tga");
  ASSERT_EQ(picture.notReady, 0);
  picture.Upload(device);
  // A picture that was never started draws nothing, so the move must be set up before the frames.
  // Its rest position (218, 268) puts it under the box sampled at the end.
  StartPictureMove(0, 0.8f, &picture, 218, 268);

  Texture* env = Texture::FromFile("menu.dat/3dicons/env.jpg", IMG_RGB888, 0);
  env->Upload(device);
  SetIconLight(1.0f);
  const char* models[] = {"start", "config", "stats", "research", "x"};
  std::vector<std::unique_ptr<Icon3D>> icons;
  for (int i = 0; i < 5; ++i) {
    const std::string file = std::string("menu.dat/3dicons/") + models[i] + ".3ds";
    icons.push_back(std::make_unique<Icon3D>(file.c_str(), "menu.dat/3dicons/", env));
    ASSERT_EQ(icons.back()->notReady, 0) << file;
    icons.back()->Upload(device);
    // The rest points are x 540 and y 100, 175, 250, 325 and 400, the same points that the last
    // loop samples.
    StartIconMove(100 * i, 1.0f, icons.back().get(), 540, 100 + 75 * i);
  }
  auto font = menu_test::MenuFont2();
  ASSERT_EQ(font->NotReady(), 0);
  font->atlas->Upload(device);
  TextLine title(kTextLineLetters);
  AddTextItem(&title, font.get(), 0, 16, 12, 1.0f, W1251F("Главное меню"));

  // Two seconds of frames at full fade (the colour waves at their detail).
  const Image* frame = nullptr;
  float t = 0.0f;
  // 120 steps of 16 ms move the clock by 1920 ms, while t gains 1.12 a frame and ends near 134.4.
  for (int i = 0; i < 120; ++i) {
    host::AdvanceManualClock(16);
    t += 16 * 0.07f;
    BeginFrame();
    DrawMenuBackground(device, &background, 1.0f, 1.0f, t);
    DrawMenuOverlay(device, &overlay, 1.0f, 1.0f, t);
    for (int k = 0; k < 5; ++k) {
      // k picks both the icon and its style, so five styles are tried, one on each model.
      DrawIconStyled(static_cast<IconDrawStyle>(k), device, 0, 0.02f, &title, t, icons[k].get());
    }
    DrawPictureButton(device, 0, 0.0f, &title, t, &picture);
    // Comes after the icons' own draw calls, since they are meshes of this scene, and before the
    // title, which goes on top.
    RenderIconScene(device);
    title.Draw(device, font.get());
    if (i < 119) {
      device->FramePhase(kFrameEnd);
    } else {
      frame = EndFrame("menu-pieces");
    }
  }
  ASSERT_NE(frame, nullptr);

  // The backdrop covers the screen: no clear colour anywhere.
  EXPECT_EQ(Drawn(frame, 0, 0, 640, 480), 640 * 480);
  // The picture's box and the title stand out from the dark backdrop.
  auto brightest = [&](int x0, int y0, int x1, int y1) {
    // The sum of three channels runs from 0 to 765, so passing 600 takes an average above 200.
    // Unlike Drawn, this does not clip: the box must lie inside the frame.
    int best = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Bgr c = At(frame, x, y);
        best = std::max(best, c.r + c.g + c.b);
      }
    return best;
  };
  EXPECT_GT(brightest(230, 280, 330, 360), 500);  // the picture
  EXPECT_GT(brightest(16, 12, 120, 34), 600);     // the title's letters
  EXPECT_LT(brightest(300, 100, 420, 200), 200);  // plain backdrop
  // Each icon drew something unlike the backdrop around its point.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(models[k]);
    const int y = 100 + 75 * k;
    std::set<int> tones;
    for (int dy = -15; dy <= 15; ++dy)
      for (int dx = -15; dx <= 15; ++dx) {
        const Bgr c = At(frame, 540 + dx, y + dy);
        // Cuts each channel to 16 levels and packs the three into one number, so slight shading
        // differences merge. For example (200, 100, 50) gives 12 * 256 + 6 * 16 + 3 = 3171.
        tones.insert((c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16);
      }
    EXPECT_GT(tones.size(), 6u);
    EXPECT_GT(brightest(520, y - 20, 560, y + 20), 200);
  }
  device->ReleaseFrame();
  // The icons were all given env, so they release their device side before the test deletes it.
  for (auto& icon : icons) icon->Release(device);
  delete env;
}

}  // namespace

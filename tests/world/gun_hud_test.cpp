/*
 * Checks the first-person gun, its HUD sprites and the HUD fonts, with a recording device standing
 * in for a real renderer so that draw calls and texture uploads can be read back. A gun is loaded
 * into the fixture's texture list, then driven by setting its pending action and calling Update,
 * and the animation queue shows what each action led to. The font tests work on slots shared by
 * the whole process, so what one test leaves there is visible to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/billboard.h"
#include "engine/font.h"
#include "engine/material.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "engine/textured_quad.h"
#include "game/hud/first_person_gun.h"
#include "game/hud/game_fonts.h"
#include "game/hud/hud.h"
#include "game/log.h"
#include "game/media/animation_queue.h"
#include "tests/support/recording_device.h"
#include "tests/world/world_fixtures.h"

namespace {

// Owns the texture list that the guns load into. A test's local guns are destroyed before TearDown
// runs, so none of them still points at a texture when the list is emptied.
class GunTest : public world_test::InDataDir {
 protected:
  void TearDown() override {
    textures.DeleteAll();
    world_test::InDataDir::TearDown();
  }
  TextureList textures;
};

// Copies the queue by index through a const reference, so looking at it takes no frame out.
std::vector<int> Queued(const AnimationQueue& q) {
  std::vector<int> frames;
  for (int i = 0; i < q.Count(); ++i) frames.push_back(q.FrameAt(i));
  return frames;
}

// Both ends are included: Range(7, 10) gives 7, 8, 9, 10. With b below a the result is empty.
std::vector<int> Range(int a, int b) {
  std::vector<int> r;
  for (int i = a; i <= b; ++i) r.push_back(i);
  return r;
}

// Fires right after loading and returns the queue once the shot is queued.
std::vector<int> FireQueue(FirstPersonGun& gun) {
  gun.pendingAction = kGunFire;
  // The action returns to kGunNoAction once Update has queued it. The limit of 20 turns a shot
  // that is never taken up into a failed check instead of an endless loop.
  for (int i = 0; i < 20 && gun.pendingAction != kGunNoAction; ++i) gun.Update(0);
  EXPECT_EQ(gun.pendingAction, kGunNoAction);
  return Queued(*gun.queue);
}

TEST_F(GunTest, PumpRifleLoadsItsSpritesAndQueuesFireThenPump) {
  FirstPersonGun gun;
  gun.Load(nullptr, &textures, 640, 480, 0, 0);
  ASSERT_NE(gun.mesh, nullptr);
  EXPECT_EQ(gun.isPump, 1);
  EXPECT_EQ(gun.mesh->root, gun.scene);
  EXPECT_EQ(gun.camera->root, gun.scene);
  EXPECT_FLOAT_EQ(gun.scene->ambient[1], 0.5f);
  EXPECT_FLOAT_EQ(gun.camera->position.x, -8.35419f);
  EXPECT_FLOAT_EQ(gun.camera->local.m[10], 0.600627f);
  ASSERT_NE(gun.crosshair, nullptr);
  EXPECT_EQ(gun.crosshair->material->sourceBlend, kBlendSrcAlpha);
  EXPECT_EQ(gun.crosshair->material->destBlend, kBlendInvSrcAlpha);
  // The skin sits in every face material, in format 16.
  const Texture* skin = textures.Find("graphics.dat/models/pumpgun/skin1.jpg");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->format, IMG_RGB565);
  EXPECT_EQ(gun.mesh->mesh->faces[0].material->texture, skin);

  const TexturedQuad* rifle = gun.hud[kHudRifle];
  ASSERT_NE(rifle, nullptr);
  // The sprite's right and bottom edges, 635 and 475, lie 5 pixels inside the 640 x 480 screen.
  EXPECT_EQ(rifle->topLeft.position.x, 534.0f);
  EXPECT_EQ(rifle->topLeft.position.y, 306.0f);
  EXPECT_EQ(rifle->bottomRight.position.x, 635.0f);
  EXPECT_EQ(rifle->bottomRight.position.y, 475.0f);
  EXPECT_EQ(rifle->topLeft.position.z, 1.0f);
  EXPECT_EQ(rifle->bottomRight.uv0.u, 1.0f);
  EXPECT_EQ(rifle->material->texture->format, IMG_ARGB4444);
  EXPECT_EQ(gun.hud[kHudSecondPicture], nullptr);  // gas rifles only
  for (int s : {kHudBackPlate, kHudThirdPicture, kHudEmptyWarning, kHudClockBox, kHudRedFlag,
                kHudBlueFlag, kHudGasBack, kHudGasMeter})
    EXPECT_NE(gun.hud[s], nullptr) << s;
  const Material* plate = gun.hud[kHudBackPlate]->material;
  EXPECT_EQ(plate->shading, kShadingNone);
  EXPECT_EQ(plate->transparency, 1);
  EXPECT_FLOAT_EQ(plate->alpha, 0.6f);
  EXPECT_TRUE(plate->NeedsBlending());

  // Loaded with the fire range; a shot waits for it to run out.
  EXPECT_EQ(Queued(*gun.queue), Range(7, 10));
  std::vector<int> expected = Range(7, 10);
  // The shot holds frame 10 for four more entries before the pump's 11 to 20, so the queue has 4 +
  // 4 + 10 = 18 frames.
  for (int i = 0; i < 4; ++i) expected.push_back(10);
  for (int f : Range(11, 20)) expected.push_back(f);
  EXPECT_EQ(FireQueue(gun), expected);
  // Idle: the fire range's first frame twice once the queue has run out.
  for (int i = 0; i < 40; ++i) gun.Update(0);
  EXPECT_EQ(Queued(*gun.queue), (std::vector<int>{7, 7}));
  gun.pendingAction = kGunReload;
  // Only the two idle frames stand before the reload, so five updates are enough. The queue must
  // then hold the reload range alone, with no idle frame left in front.
  for (int i = 0; i < 5 && gun.pendingAction != kGunNoAction; ++i) gun.Update(0);
  EXPECT_EQ(Queued(*gun.queue), Range(0, 6));
}

TEST_F(GunTest, GasRiflesHoldTheShotAndShowTheirMeter) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    FirstPersonGun gun;
    gun.Load(nullptr, &textures, 640, 480, kind, 0);
    EXPECT_EQ(gun.isPump, 0);
    EXPECT_NE(gun.hud[kHudSecondPicture], nullptr);
    std::vector<int> expected = Range(7, 10);
    // Gas rifles hold frame 10 for eight entries, twice as long as the pump rifle, and queue no
    // pump frames: 4 + 8 = 12 in all.
    for (int i = 0; i < 8; ++i) expected.push_back(10);
    EXPECT_EQ(FireQueue(gun), expected);
    TexturedQuad* meter = gun.hud[kHudGasMeter];
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->material->NeedsBlending());
    EXPECT_EQ(meter->topLeft.position.x, 545.0f);
    EXPECT_EQ(meter->topLeft.position.y, 384.0f);
    // The full meter is 419 - 384 = 35 pixels high. At 0.5 the bottom stays put and the top drops
    // by 17.5 to 401.5, while the top texture coordinate moves to 0.5, so the picture is cropped
    // and not squashed.
    UpdateGasMeter(meter, 0.5f, 640, 480);
    EXPECT_FLOAT_EQ(meter->topLeft.position.y, 401.5f);
    EXPECT_FLOAT_EQ(meter->bottomRight.position.y, 419.0f);
    EXPECT_FLOAT_EQ(meter->topLeft.uv0.v, 0.5f);
    EXPECT_FLOAT_EQ(meter->bottomRight.uv0.v, 1.0f);
    // Going back to full restores the first values, so each call works from the full size and not
    // from what the last call left.
    UpdateGasMeter(meter, 1.0f, 640, 480);
    EXPECT_FLOAT_EQ(meter->topLeft.position.y, 384.0f);
    EXPECT_FLOAT_EQ(meter->topLeft.uv0.v, 0.0f);
  }
  // Kinds and skins out of range read as 0.
  FirstPersonGun odd;
  odd.Load(nullptr, &textures, 640, 480, 7, -2);
  EXPECT_EQ(odd.isPump, 1);
  EXPECT_NE(textures.Find("graphics.dat/models/pumpgun/skin1.jpg"), nullptr);
}

TEST_F(GunTest, DrawsTheGunSceneThenTheCrosshairInTwoD) {
  FirstPersonGun gun;
  gun.Load(nullptr, &textures, 640, 480, 0, 0);
  RecordingDevice device;
  gun.Draw(&device, 640, 480);
  const std::vector<std::string> ops = device.Ops();
  // The first two entries are indexed below, so a short list has to end the test here.
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(ops[0], "FramePhase");
  EXPECT_EQ(ops[1], "Clear");
  EXPECT_GT(device.Count("DrawMesh"), 0);
  const DeviceCall* begin = device.Last("Begin");
  ASSERT_NE(begin, nullptr);
  // Last gives the most recent call, so this is the state the draw leaves behind for whatever is
  // drawn next.
  EXPECT_EQ(device.Last("SetRenderState")->args, (std::vector<double>{2, 1}));

  FirstPersonGun bare;  // nothing loaded: nothing drawn
  // Drops the loaded gun's calls; otherwise the empty check below would see them.
  device.ClearCalls();
  bare.Draw(&device, 640, 480);
  bare.Update(0);
  EXPECT_TRUE(device.calls.empty());
}

TEST_F(GunTest, GameFontsFillTheirSlotsAndUploadAllButOne) {
  RecordingDevice device;
  ASSERT_EQ(InitFonts(nullptr, &device), 1);
  EXPECT_EQ(device.textures.creates, 7);
  EXPECT_EQ(GetFont(0), nullptr);
  for (int i = 1; i < kFontSlots; ++i) EXPECT_NE(GetFont(i), nullptr) << i;
  // Indexes 9 and -1 both give the font of slot 1, while slot 0 stays null.
  EXPECT_EQ(GetFont(9), GetFont(1));
  EXPECT_EQ(GetFont(-1), GetFont(1));
  EXPECT_FALSE(device.textures.IsOnDevice(GetFont(kFontMenuSmall)->atlas));
  EXPECT_GT(FontTextWidth(GetFont(kFontNormal1), "00:00"), 0.0f);
  // The slots outlive the test, and the next one expects to find them empty.
  FreeFonts();
  for (int i = 0; i < kFontSlots; ++i) EXPECT_EQ(GetFont(i), nullptr);
}

// Runs without the data directory fixture, so InitFonts finds no font to load. The directory made
// here only holds the log.
TEST(GameFonts, AFailedFontLeavesItsSlotEmptyAndSaysWhich) {
  const std::string dir = (std::filesystem::current_path() / "fonts-missing").string();
  std::filesystem::create_directories(dir);
  const std::string logFile = dir + "/game.log";
  {
    // The log lives in its own scope so that it is destroyed before the file is read back.
    Log log(logFile.c_str());
    log.SetEnabled(1);
    EXPECT_EQ(InitFonts(&log, nullptr), 0);
  }
  std::ifstream in(logFile);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("[FONT_NORMAL] Failed"), std::string::npos);
  // The ammo font goes unreported, so the first failure ends the loading and the later slots stay
  // null.
  EXPECT_EQ(text.find("[FONT_AMMO]"), std::string::npos);
  EXPECT_EQ(GetFont(1), nullptr);
  EXPECT_EQ(GetFont(7), nullptr);
  // Measuring and drawing with a missing font do nothing.
  EXPECT_EQ(FontTextWidth(GetFont(7), "text"), 0.0f);
  RecordingDevice device;
  FontPrint(GetFont(7), &device, 10, 10, 1.0f, "text");
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace

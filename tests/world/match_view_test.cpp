// A match view drawn through the real renderer module, headless: a data-kit
// arena with its sky, the gun and the HUD, a name tag, the ticker and the
// scoreboard. With MARKSPLAT_GRAB_DIR set the frames are also saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/billboard.h"
#include "engine/font.h"
#include "engine/render_device.h"
#include "engine/render_driver.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture_list.h"
#include "engine/textured_quad.h"
#include "game/hud/first_person_gun.h"
#include "game/hud/game_fonts.h"
#include "game/hud/hud.h"
#include "game/hud/name_tags.h"
#include "game/level/collision.h"
#include "game/level/level_map.h"
#include "game/level/resource_index.h"
#include "game/records/record_tables.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "host/module.h"
#include "host/text1251.h"
#include "menulib/effects/sky_box.h"
#include "platform/image.h"
#include "tests/world/world_fixtures.h"

namespace {

struct Rgb {
  int r, g, b;
};
// Pixels are three bytes in the order blue, green, red, so they are swapped here. Rows are pitch
// bytes apart, which may be more than width x 3. The coordinates are not checked and must lie
// inside the image.
Rgb At(const Image* image, int x, int y) {
  const std::uint8_t* p = image->pixels + y * image->pitch + x * 3;
  return {p[2], p[1], p[0]};
}
// Each channel has to be within the tolerance on its own; differences are not summed.
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Does nothing unless the environment variable names a directory, so a normal run writes no files.
void Save(const Image* frame, const char* name) {
  const char* dir = std::getenv("MARKSPLAT_GRAB_DIR");
  if (dir == nullptr || frame == nullptr) return;
  Image copy(frame->width, frame->height, frame->format);
  for (int y = 0; y < frame->height; ++y)
    std::memcpy(copy.pixels + y * copy.pitch, frame->pixels + y * frame->pitch, std::size_t(frame->width) * 3);
  copy.Save((std::string(dir) + "/" + name).c_str());
}

// Opens the real renderer module for each test. The device comes from the driver, so the driver
// has to stay alive for as long as the device is used.
class MatchView : public world_test::InDataDir {
 protected:
  void SetUp() override {
    world_test::InDataDir::SetUp();
    driver = std::make_unique<RenderDriver>("renderer-gl.so");
    ASSERT_TRUE(driver->IsOk()) << host::ModuleError();
    device = driver->Device();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(640, 480), 1);
  }
  // Order matters: the sky box and fonts go first, then the textures while the device is still
  // open, then the device, and the driver last. This also runs when SetUp stops halfway, hence the
  // null check.
  void TearDown() override {
    DestroySkyBox();
    FreeFonts();
    if (device != nullptr) {
      device->textureManager->ReleaseAll();
      device->Close();
    }
    driver.reset();
    world_test::InDataDir::TearDown();
  }
  std::unique_ptr<RenderDriver> driver;
  RenderDevice* device = nullptr;
};

TEST_F(MatchView, ArenaSkyGunHudTagsTickerAndScoreboard) {
  ResourceIndex index;
  ASSERT_EQ(index.Load("resource.dat", nullptr), 1);
  ResourceLevelRecord record;
  index.LevelRecord(&record, 0);
  const std::string path = std::string("graphics.dat/") + record.directory + "level.3ds";
  const std::string textures = std::string("bitmaps.dat/") + record.textureDirectory;
  TextureList list;
  Map map;
  ASSERT_EQ(map.Load(path.c_str(), "", textures.c_str(), &list), 1);
  map.LoadSettings((std::string("graphics.dat/") + record.directory + "level.ldf").c_str());

  ASSERT_EQ(InitFonts(nullptr, device), 1);
  CreateSkyBox("graphics.dat/skybox/sky1.jpg", "graphics.dat/skybox/sky2.jpg",
               "graphics.dat/skybox/sky3.jpg", "graphics.dat/skybox/sky4.jpg",
               "graphics.dat/skybox/skylayer.jpg", nullptr, 1.0f, 0.5f, 1.0f, 60.0f, 0, 0, 5.0f);
  UploadSkyBox(device);
  FirstPersonGun gun;
  // The gun shares the level's texture list, so it must load before UploadAll, which then sends
  // both sets. Kind 1 is a gas rifle, so its meter has something to show.
  gun.Load(nullptr, &list, 640, 480, 1, 0);
  list.UploadAll(device);

  // Names and events of a short match.
  for (int i = 0; i < 3; ++i) {
    PlayerProfile p{};
    std::snprintf(p.nickname, sizeof p.nickname, "%s", i == 0 ? W1251F("Ястреб") : i == 1 ? W1251F("Сова") : W1251F("Кабан"));
    GetPlayerProfiles().Set(i, p);
  }
  // The first three slots take the profiles stored above; -1 marks a slot with no player.
  const std::int32_t profiles[kRosterSlots] = {0, 1, 2, -1, -1, -1, -1, -1};
  RosterInit(profiles);
  // Slot 0 plays for team 0 and slots 1 and 2 for team 1. The zeros after them belong to empty
  // slots.
  const std::int32_t teams[kRosterSlots] = {0, 1, 1, 0, 0, 0, 0, 0};
  RosterSetTeams(teams);
  TeamSet(0, W1251F("Красные"), 1, 0, 0);
  TeamSet(1, W1251F("Синие"), 0, 0, 1);
  // Messages are kept outside the test, so old ones would otherwise appear in the ticker.
  ClearMessages();
  AddMessageText(1200, 0, JoinTeam(SlotName(0), 0));
  AddMessageText(1300, 1, JoinTeam(SlotName(1), 1));
  // One hit each way gives the scoreboard figures to draw.
  CountHit(0, 1);
  CountHit(1, 0);
  AddMessageText(65432, 0, HitMessage(SlotName(0), SlotName(1)));
  SetScoreboardX(10.0f);
  SetScoreboardY(10.0f);
  SetScoreboardScale(0.75f);

  // The camera at the blue base, a little up, looking at the red base.
  CameraNode camera;
  camera.position = map.flagBases[0] + Vec3(0, 60, 0);
  const Vec3 target = map.flagBases[1] + Vec3(0, 40, 0);
  const Vec3 up(0, -1, 0);
  LookAt(&camera.local, &camera.position, &target, &up);
  camera.SetNear(1.0f);
  camera.SetFar(2000.0f);
  NameTags tags;
  tags.SetTag(1, SlotName(1), GetFont(kFontNormal1), nullptr);
  tags.Upload(device);
  NameTagObject* tag = tags.TagObject(1);
  Vec3 ahead = target - camera.position;
  // With a unit vector the factor 250 below is a true distance, which puts the tag on the line of
  // sight between the bases, then 40 lower.
  ahead.Normalize();
  tag->position = camera.position + ahead * 250.0f + Vec3(0, -40, 0);
  // The tag is drawn by the map's Render, as part of its scene.
  tag->AttachTo(map.scene);

  const float clear[3] = {0.05f, 0.05f, 0.05f};
  device->SetClearColour(clear);
  device->FramePhase(kFrameBegin);
  ClearDevice(device);
  DrawSkyBox(device, &camera, 1000.0f);
  map.Render(device, &camera);
  gun.Update(0);
  gun.Draw(device, 640, 480);
  // At 0.7 the 35 pixel meter is 24.5 high, so its top is at 419 - 24.5 = 394.5.
  UpdateGasMeter(gun.hud[kHudGasMeter], 0.7f, 640, 480);
  // The gas background comes before the meter so that the meter is drawn over it.
  for (int s : {kHudGasBack, kHudGasMeter, kHudRifle, kHudClockBox, kHudBackPlate}) DrawHudSprite(device, gun.hud[s]);
  device->FramePhase(kFrameFlush);
  DrawTicker(device, GetFont(kFontNormal1));
  DrawScoreboard(device, GetFont(kFontNormal1));
  // 640 - 106 = 534 is the left edge of the HUD box; the clock starts at (554, 318) and the ammo
  // count at (574, 341).
  Font::Printf(GetFont(kFontTime), device, 640 - 106 + 20, 480 - 162, "%02d:%02d", 19, 58);
  Font::Printf(GetFont(kFontAmmo), device, 640 - 106 + 40, 480 - 139, "%d", 18);
  device->FramePhase(kFrameEnd);
  const Image* frame = device->GrabFrame(3);
  ASSERT_NE(frame, nullptr);
  Save(frame, "match_view.jpg");

  // The clear colour as bytes: 0.05 x 255 = 12.75, rounded to 13. A pixel that differs by more
  // than 6 in some channel counts as drawn.
  const Rgb background{13, 13, 13};
  // The sky fills the top of the screen; the level the middle; the HUD box
  // the bottom-right corner.
  int sky = 0, level = 0, hud = 0;
  // The rows take 22, 25 and 15 samples. The limits of 15, 15 and 10 leave room for dark spots in
  // the pictures.
  for (int x = 100; x < 540; x += 20) sky += !Near(At(frame, x, 200 - 150), background, 6);
  for (int x = 0; x < 500; x += 20) level += !Near(At(frame, x, 300), background, 6);
  for (int y = 320; y < 470; y += 10) hud += !Near(At(frame, 600, y), background, 6);
  EXPECT_GT(sky, 15);
  EXPECT_GT(level, 15);
  EXPECT_GT(hud, 10);
  // The frame is released only after its last pixel has been read.
  device->ReleaseFrame();

  // The end of a match: the scoreboard moved and grown over the level.
  SetScoreboardX(90.0f);
  SetScoreboardY(80.0f);
  SetScoreboardScale(1.3f);
  AddMessageText(1199000, 0, W1251F("Время вышло!"));
  device->FramePhase(kFrameBegin);
  ClearDevice(device);
  DrawSkyBox(device, &camera, 2000.0f);
  map.Render(device, &camera);
  DrawTicker(device, GetFont(kFontNormal1));
  DrawScoreboard(device, GetFont(kFontNormal1));
  device->FramePhase(kFrameEnd);
  const Image* end = device->GrabFrame(3);
  ASSERT_NE(end, nullptr);
  Save(end, "match_end.jpg");
  // The red team's member square, grown: (90 + 40 x 1.3, 80 + 32 x 1.3 + 8 x 1.3).
  const Rgb square = At(end, 90 + 52 + 4, 80 + 42 + 10 + 4);
  EXPECT_GT(square.r, square.b + 40);
  device->ReleaseFrame();
  // The tag and the camera are locals still linked into the map's scene, so both are taken out
  // before anything is destroyed.
  tag->Detach();
  camera.Detach();
  list.DeleteAll();
}

}  // namespace

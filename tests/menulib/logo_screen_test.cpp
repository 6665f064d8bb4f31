// The two logo screens: their fades, how long they play, what SetUp makes of
// the logo's materials, the refusals without resources, and frames drawn
// through the real renderer module on the data kit's archives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_driver.h"
#include "engine/scene/mesh_node.h"
#include "engine/texture.h"
#include "engine/timer.h"
#include "host/clock.h"
#include "host/messages.h"
#include "host/module.h"
#include "menulib/logo_screen.h"
#include "platform/image.h"
#include "tests/menulib/data_kit.h"
#include "tests/menulib/frames.h"
#include "tests/menulib/menu_fixture.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

// Clock time per drawn frame. The manual clock moves only in the frame-end callbacks, so running
// times are exact multiples of this.
constexpr std::uint64_t kFrameMs = 20;

// The fade in climbs by 0.04 per unit of T: the developer logo has (84 - 65) * 0.04 = 0.76 at 84,
// then jumps to 1 at 85, where the slope alone would give 0.8. The fade out takes 40 units for the
// developer logo and 20 for the publisher's.
TEST(LogoFade, FollowsEachScreensTable) {
  const struct {
    const LogoScreenData* data;
    float T, f;
  } cases[] = {
      {&kDeveloperLogoData, 65, 0.0f},    {&kDeveloperLogoData, 84, 0.76f},
      {&kDeveloperLogoData, 85, 1.0f},    {&kDeveloperLogoData, 100, 1.0f},
      {&kDeveloperLogoData, 120, 0.5f},   {&kDeveloperLogoData, 140, 0.0f},
      {&kDeveloperLogoData, 400, 0.0f},   {&kPublisherLogoData, 0, 0.0f},
      {&kPublisherLogoData, 10, 0.4f},    {&kPublisherLogoData, 25, 1.0f},
      {&kPublisherLogoData, 50, 1.0f},    {&kPublisherLogoData, 60, 0.5f},
      {&kPublisherLogoData, 70, 0.0f},    {&kPublisherLogoData, 300, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(LogoFade(*c.data, c.T), c.f, 1e-5f) << c.T;
  // Never below 0, also before the clock's start value.
  EXPECT_EQ(LogoFade(kDeveloperLogoData, 0), 0.0f);
}

class LogoOnRecorder : public ::testing::Test {
 protected:
  void SetUp() override {
    host::InstallManualClock(1000);
    host::ClearMessages();
    // The callback is what makes time pass; without it the fade would never end and Run would not
    // return. Dropping the recorded calls keeps a showing of several hundred frames from piling
    // up.
    device.onFrameEnd = [this] {
      ++frames;
      device.ClearCalls();
      host::AdvanceManualClock(kFrameMs);
    };
  }
  void TearDown() override {
    host::ClearMessages();
    host::RemoveManualClock();
  }
  menu_test::InDataKit kit;
  RecordingDevice device;
  int frames = 0;
};

TEST_F(LogoOnRecorder, EachScreenPlaysItsFadeAndHandsOn) {
  // A unit of T lasts 100 ms. The developer logo runs from 65 to 140, which is 7500 ms, and the
  // publisher logo from 0 to 70, which is 7000 ms.
  const struct {
    std::unique_ptr<LogoScreen> screen;
    ScreenState result;
    std::uint32_t ms;
  } cases[] = {
      {std::make_unique<DeveloperLogoScreen>(), StateMainMenu, 7500},
      {std::make_unique<PublisherLogoScreen>(), StateDeveloperLogo, 7000},
  };
  for (const auto& c : cases) {
    frames = 0;
    c.screen->SetUp(&device);
    ASSERT_NE(c.screen->logoNode, nullptr);
    // Read after SetUp, so that the measured time covers the showing alone.
    const std::uint32_t start = TimerMs();
    EXPECT_EQ(c.screen->Run(&device, nullptr, nullptr, nullptr), c.result);
    const std::uint32_t took = TimerMs() - start;
    // The fade reaches 0, the next frame sets the finished flag, one more
    // frame is drawn at f = 0.
    EXPECT_GE(took, c.ms);
    EXPECT_LE(took, c.ms + 3 * kFrameMs);
    // Each frame moved the clock by exactly one step, so the division leaves no remainder and any
    // frame drawn without the callback would show.
    EXPECT_EQ(frames, int(took / kFrameMs));
    c.screen->TearDown(&device);
    EXPECT_EQ(c.screen->model, nullptr);
    EXPECT_EQ(c.screen->chromeMap, nullptr);
    // Every texture went back to the device before it was deleted.
    EXPECT_TRUE(device.textures.live.empty());
  }
}

TEST_F(LogoOnRecorder, SetUpMakesTheLogoChromeAndTheDeveloperTriplesItsMapping) {
  // A second copy of the model, loaded without the screen's SetUp, gives the mapping as it stands
  // in the file.
  Model3DS plain("menufx.dat/ks3dlogo/3dlogo.3ds", "menufx.dat/ks3dlogo/");
  ASSERT_NE(plain.MeshObjectAt(0), nullptr);
  const Mesh* reference = plain.MeshObjectAt(0)->mesh;

  DeveloperLogoScreen screen;
  screen.SetUp(&device);
  ASSERT_NE(screen.logoNode, nullptr);
  ASSERT_NE(screen.chromeMap, nullptr);
  const Mesh* mesh = screen.logoNode->mesh;
  // Fatal, because the loop below indexes both meshes with the same face number.
  ASSERT_EQ(mesh->faceCount, reference->faceCount);
  int textured = 0;
  for (std::int32_t f = 0; f < mesh->faceCount; ++f) {
    const Face& face = mesh->faces[f];
    for (std::int32_t i = 0; i < face.count; ++i) {
      // The tripled mapping is checked on every face, also on those without a texture, while the
      // chrome settings concern textured faces only.
      EXPECT_FLOAT_EQ(face.uv0[i].u, reference->faces[f].uv0[i].u * 3);
      EXPECT_FLOAT_EQ(face.uv0[i].v, reference->faces[f].uv0[i].v * 3);
    }
    const Material* m = face.material;
    if (m == nullptr || m->texture == nullptr) continue;
    ++textured;
    EXPECT_EQ(m->texture2, screen.chromeMap);
    EXPECT_EQ(m->stageCount, 2);
    EXPECT_EQ(m->flags & kMaterialTwoSided, 0u);
    EXPECT_EQ(m->shading, kShadingSmooth);
    EXPECT_EQ(m->sourceBlend, kBlendOne);
    EXPECT_EQ(m->destBlend, kBlendZero);
    EXPECT_FLOAT_EQ(m->colour[0], 1.0f);
  }
  // Guards against an empty pass: if no face had a texture, the material checks above would all
  // have been skipped.
  EXPECT_GT(textured, 0);
  screen.TearDown(&device);
  plain.Clear();
}

TEST_F(LogoOnRecorder, WithoutResourcesRunDrawsNothingAndQuits) {
  PublisherLogoScreen screen;
  EXPECT_EQ(screen.Run(&device, nullptr, nullptr, nullptr), StateQuit);  // no SetUp
  screen.SetUp(&device);
  EXPECT_EQ(screen.Run(nullptr, nullptr, nullptr, nullptr), StateQuit);  // no device
  // The calls were not cleared since the start, so this also shows that SetUp itself draws nothing
  // on the device.
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(frames, 0);
  screen.TearDown(&device);
}

TEST_F(LogoOnRecorder, TheQuitMessageEndsTheShowingWithItsResult) {
  DeveloperLogoScreen screen;
  screen.SetUp(&device);
  // Takes the place of the fixture's callback, so it has to move the clock itself.
  device.onFrameEnd = [this] {
    if (++frames == 10) host::PostQuit();
    host::AdvanceManualClock(kFrameMs);
  };
  // Quitting ends the showing early but still gives the screen's normal next state; StateQuit is
  // kept for a showing that could not start.
  EXPECT_EQ(screen.Run(&device, nullptr, nullptr, nullptr), StateMainMenu);
  // The message is posted at the end of frame 10 and must be seen before an eleventh is drawn.
  EXPECT_EQ(frames, 10);
  screen.TearDown(&device);
}

// A model without a mesh object, beside a chrome map, as loose files.
TEST(LogoWithoutMesh, SaysSoAndRunQuits) {
  // The files below are written under relative paths, the same ones the screen loads, so the
  // scratch folder has to be the working directory.
  ScratchDir dir(ScratchDir::kEnter);
  writers::Scene3ds scene;
  writers::Material3ds material;
  material.name = "logo";
  scene.materials.push_back(material);
  // With a material and a lamp the file is a valid model that loads, and only the mesh is lacking.
  writers::Light3ds lamp;
  lamp.name = "lamp";
  scene.lights.push_back(lamp);
  ASSERT_TRUE(writers::Write3dsFile("menufx.dat/ks3dlogo/3dlogo.3ds", scene));
  menu_test::WriteBytes("menufx.dat/ks3dlogo/chrome.jpg",
                        writers::EncodeJpeg(8, 8, std::vector<unsigned char>(8 * 8 * 3, 128), false));
  RecordingDevice device;
  DeveloperLogoScreen screen;
  testing::internal::CaptureStdout();
  screen.SetUp(&device);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("no carmesh\n"), std::string::npos) << out;
  EXPECT_NE(screen.model, nullptr);  // kept for TearDown
  EXPECT_EQ(screen.logoNode, nullptr);
  // A loaded model is not enough: Run also refuses when no logo node was found in it.
  EXPECT_EQ(screen.Run(&device, nullptr, nullptr, nullptr), StateQuit);
  EXPECT_TRUE(device.calls.empty());
  screen.TearDown(&device);
  EXPECT_EQ(screen.model, nullptr);
}

// ---- Through the real module --------------------------------------------------------

TEST(LogoThroughModule, FramesAtFullFadeShowTheLogo) {
  menu_test::InDataKit kit;
  RenderDriver driver("renderer-gl.so");
  // The checks up to Open are fatal and stand before the manual clock is installed, so leaving
  // early here cannot leave that clock behind for other tests.
  ASSERT_TRUE(driver.IsOk()) << host::ModuleError();
  RenderDevice* real = driver.Device();
  ASSERT_NE(real, nullptr);
  ASSERT_EQ(real->Open(640, 480), 1);
  host::InstallManualClock(1000);
  host::ClearMessages();

  const struct {
    std::unique_ptr<LogoScreen> screen;
    std::uint32_t fullAtMs;  // a moment of full fade
    const char* name;
  } cases[] = {
      {std::make_unique<DeveloperLogoScreen>(), 2500, "developer-logo"},
      {std::make_unique<PublisherLogoScreen>(), 3000, "publisher-logo"},
  };
  for (const auto& c : cases) {
    ForwardingDevice device(real);
    std::uint32_t elapsed = 0;
    int colours = 0;
    double centre = 0, corners = 0;
    device.onFrameEnd = [&] {
      elapsed += kFrameMs;
      host::AdvanceManualClock(kFrameMs);
      // The exact comparison works because 2500 and 3000 are multiples of the 20 ms step, reached
      // at frames 125 and 150. Another moment must be a multiple too, or no frame would be
      // grabbed.
      if (elapsed != c.fullAtMs) return;
      Image* frame = real->GrabFrame(3);
      // Inside the callback this leaves only the callback; the showing goes on, and the colour
      // count of 0 then fails the check at the end.
      ASSERT_NE(frame, nullptr);
      colours = menu_test::Colours(frame);
      // The box is centred on the 640 x 480 screen, and it is compared with the mean of the two
      // top corners.
      centre = menu_test::Brightness(frame, 240, 160, 160, 160);
      corners = (menu_test::Brightness(frame, 0, 0, 48, 48) +
                 menu_test::Brightness(frame, 592, 0, 48, 48)) /
                2;
      menu_test::KeepFrame(frame, c.name);
      // Released only after the measuring and saving, which still read the frame's pixels.
      real->ReleaseFrame();
    };
    c.screen->SetUp(&device);
    EXPECT_NE(c.screen->Run(&device, nullptr, nullptr, nullptr), StateQuit) << c.name;
    c.screen->TearDown(&device);
    // The device stays open for both screens, so its textures are released after each one and
    // before Close.
    real->textureManager->ReleaseAll();
    EXPECT_GT(colours, 256) << c.name;
    // The absolute difference is used since the logo may be brighter or darker than its
    // surroundings; a screen filled evenly would give about 0.
    EXPECT_GT(std::fabs(centre - corners), 10.0) << c.name << " " << centre << " " << corners;
  }
  host::RemoveManualClock();
  real->Close();
}

}  // namespace

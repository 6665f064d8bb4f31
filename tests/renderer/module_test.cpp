// The built module, loaded by file name through the engine's driver as the
// program loads it, driven through the device interface with the engine's
// own records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/mesh.h"
#include "engine/render_device.h"
#include "engine/render_driver.h"
#include "engine/fog_block.h"
#include "engine/scene/light_node.h"
#include "engine/texture.h"
#include "engine/textured_quad.h"
#include "host/module.h"
#include "platform/image.h"

namespace {

// Loads the renderer through RenderDriver, opens its device at 640x480 and checks what comes back
// through grabbed frames. Each ModuleTest starts with a begun, black frame; a drawing test then
// sets matrices and state, draws, and calls Frame to end the frame and read its pixels. The
// expected positions come from a 240 pixel focal length around the centre (320, 240). The display
// failure case stands apart from the fixture, because it needs a process where video has not been
// started.
Matrix4 Identity() {
  Matrix4 m;
  // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix.
  for (int i = 0; i < 16; ++i) m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return m;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<RenderDriver>("renderer-gl.so");
    ASSERT_TRUE(driver->IsOk()) << host::ModuleError();
    device = driver->Device();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(640, 480), 1);
    device->FramePhase(kFrameBegin);
    const float black[3] = {0, 0, 0};
    device->SetClearColour(black);
    ClearDevice(device);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp fails, so device may still be null here.
    // Textures are released while the device is open, and the driver that handed the device out
    // goes last.
    if (device) {
      device->textureManager->ReleaseAll();
      device->Close();
    }
    driver.reset();
  }
  // Presents the frame and grabs it; the image stays the device's.
  const Image* Frame() {
    device->FramePhase(kFrameEnd);
    return device->GrabFrame(3);
  }
  static void ExpectBgr(const Image* image, int x, int y, int b, int g, int r) {
    // Rows are pitch bytes apart and pixels three bytes, stored blue first, hence the b, g, r
    // order of the arguments.
    const std::uint8_t* p = image->pixels + y * image->pitch + x * 3;
    EXPECT_NEAR(p[0], b, 3) << x << "," << y;
    EXPECT_NEAR(p[1], g, 3) << x << "," << y;
    EXPECT_NEAR(p[2], r, 3) << x << "," << y;
  }

  std::unique_ptr<RenderDriver> driver;
  RenderDevice* device = nullptr;
};

TEST_F(ModuleTest, NamesItselfAndHandsOutAnOpenDevice) {
  EXPECT_GT(driver->version, 0.0f);
  EXPECT_STRNE(driver->driverName.Get(), "Unknown");
  EXPECT_NE(driver->logo, 0u);
  EXPECT_NE(DeviceHasCaps(device, kCapScreenSpace), 0u);
  std::int32_t rect[4];
  GetViewport(device, rect);
  EXPECT_EQ(rect[2], 640);
  EXPECT_EQ(rect[3], 480);
  ASSERT_NE(device->textureManager, nullptr);
}

// Without any usable display the module says so at load time, and the driver
// is left unusable (the start-up then reports its error). Run in a fresh
// process so that no earlier test has started the video subsystem.
TEST(ModuleWithoutDisplay, ReportsItselfUnusable) {
  // This style runs the test binary again for the child instead of only forking, and the changed
  // environment variable stays in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
        RenderDriver driver("renderer-gl.so");
        std::exit(!driver.IsOk() && driver.logo == 0 && driver.Device() == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Two triangles making a square of half-size h at depth z with the given normal.
std::unique_ptr<Mesh> Square(float cx, float h, float z, Vec3 normal, Material* m) {
  // The mesh only points at m, so the material must outlive the drawing. Vertex normals and
  // colours are left for the caller to set; the normal given here goes to the faces.
  auto mesh = std::make_unique<Mesh>(4, 2);
  const float p[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
  for (int i = 0; i < 4; ++i) mesh->vertices[i].position = Vec3(cx + p[i][0], p[i][1], z);
  // Both triangles share the diagonal from corner 0 to corner 2.
  const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int f = 0; f < 2; ++f) {
    for (int k = 0; k < 3; ++k) {
      mesh->faces[f].vertices[k] = &mesh->vertices[tris[f][k]];
      mesh->faces[f].uv0[k] = Vec2(0, 0);
      mesh->faces[f].uv1[k] = Vec2(0, 0);
    }
    mesh->faces[f].material = m;
    mesh->faces[f].normal = normal;
  }
  return mesh;
}

TEST_F(ModuleTest, DrawsMeshesCullsBackFacesAndCountsPolygons) {
  const Matrix4 identity = Identity();
  device->SetViewMatrix(&identity);
  device->SetWorldMatrix(&identity);
  device->SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
  Material red;
  red.shading = kShadingNone;
  red.colour[0] = 1, red.colour[1] = 0, red.colour[2] = 0;
  auto front = Square(-3, 1, 10, Vec3(0, 0, -1), &red);
  // The corners run in the same order as in front; only the stored face normal differs, so that is
  // what the culling must follow.
  auto back = Square(3, 1, 10, Vec3(0, 0, 1), &red);
  device->DrawMesh(front.get());
  device->DrawMesh(back.get());
  const Image* frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->format, IMG_RGB888);
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->height, 480);
  // Two squares of two triangles go in, and only the two triangles of the front one come out.
  EXPECT_EQ(device->polygonsIn, 4);
  EXPECT_EQ(device->polygonsOut, 2);
  // x = -3 at depth 10 lands 3 / 10 x 240 = 72 pixels left of the centre.
  ExpectBgr(frame, 320 - 72, 240, 0, 0, 255);
  ExpectBgr(frame, 320 + 72, 240, 0, 0, 0);  // the back face is culled
  device->ReleaseFrame();
  // Beginning the next frame is what sets the polygon counters back to zero.
  device->FramePhase(kFrameBegin);
  EXPECT_EQ(device->polygonsIn, 0);
  EXPECT_EQ(device->polygonsOut, 0);
}

TEST_F(ModuleTest, ReadsLightsAmbientAndFogFromTheEngineRecords) {
  const Matrix4 identity = Identity();
  device->SetViewMatrix(&identity);
  device->SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
  // Lit: min(1, vertex colour + material colour x (ambient + light)).
  DirectionalLight sun;
  sun.world = identity;
  sun.world.m[8] = 0, sun.world.m[9] = 0, sun.world.m[10] = -1;  // row 2: the direction
  sun.colour[0] = 1, sun.colour[1] = 0.5f, sun.colour[2] = 0;
  device->ClearLights();
  device->AddLight(&sun);
  // Ambient is written straight into the device record, so it has to be in place before DrawMesh.
  device->ambient[0] = device->ambient[1] = device->ambient[2] = 0.2f;
  Material grey;
  grey.colour[0] = grey.colour[1] = grey.colour[2] = 0.5f;
  auto lit = Square(0, 1, 10, Vec3(0, 0, -1), &grey);
  for (std::int32_t i = 0; i < lit->vertexCount; ++i) {
    MeshVertex& v = lit->vertices[i];
    v.normal = Vec3(0, 0, -1);
    v.r = 0.2f, v.g = 0.1f, v.b = 0;
  }
  Matrix4 left = identity;
  left.m[12] = -3;
  device->SetWorldMatrix(&left);
  device->DrawMesh(lit.get());
  // Fogged: an unlit black face at 0.75 x far is half fog colour.
  FogBlock fog;
  fog.enabled = 1;
  fog.r = fog.g = fog.b = 1;
  device->SetFog(&fog);
  Material black;
  black.shading = kShadingNone;
  black.colour[0] = black.colour[1] = black.colour[2] = 0;
  auto far = Square(0, 7.5f, 75, Vec3(0, 0, -1), &black);
  Matrix4 right = identity;
  // 22.5 / 75 x 240 = 72 pixels right of the centre, clear of the lit square on the left. The
  // half-size of 7.5 covers 24 pixels at that depth.
  right.m[12] = 22.5f;
  device->SetWorldMatrix(&right);
  device->DrawMesh(far.get());
  const Image* frame = Frame();
  ASSERT_NE(frame, nullptr);
  // Red is 0.2 + 0.5 x (0.2 + 1) = 0.8, green 0.1 + 0.5 x (0.2 + 0.5) = 0.45 and blue 0.5 x 0.2 =
  // 0.1; times 255 that gives 204, 115 and 26.
  ExpectBgr(frame, 320 - 72, 240, 26, 115, 204);  // (0.8, 0.45, 0.1)
  // Fog runs from half the far distance to all of it: (75 - 50) / (100 - 50) = 0.5 of white over
  // black, about 128.
  ExpectBgr(frame, 320 + 72, 240, 128, 128, 128);
}

TEST_F(ModuleTest, DrawQuadDrawsTheQuadsTextureInScreenPixels) {
  std::unique_ptr<Texture> green(Texture::Blank("green", 1, 1, IMG_ARGB8888, 0));
  ASSERT_TRUE(green && green->pixels);
  const std::uint8_t texel[4] = {0, 255, 0, 255};
  std::memcpy(green->pixels, texel, 4);
  ASSERT_EQ(green->Upload(device), 1);
  TexturedQuad quad(green.get());
  // Two opposite corners define the whole quad: x 100 to 200 and y 100 to 150 in pixels.
  quad.topLeft.position = Vec3(100, 100, 2);
  quad.bottomRight.position = Vec3(200, 150, 2);
  quad.topLeft.uv0 = Vec2(0, 0);
  quad.bottomRight.uv0 = Vec2(1, 1);
  for (RenderVertex* v : {&quad.topLeft, &quad.bottomRight}) v->r = v->g = v->b = v->a = 1.0f;
  device->SetRenderState(kStateScreenSpace, 0);
  device->DrawQuad(&quad);
  device->SetRenderState(kStateScreenSpace, 1);
  const Image* frame = Frame();
  ASSERT_NE(frame, nullptr);
  ExpectBgr(frame, 150, 120, 0, 255, 0);
  // Ten rows below the bottom edge at 150, so a quad drawn too tall would show here.
  ExpectBgr(frame, 150, 160, 0, 0, 0);
}

TEST_F(ModuleTest, TextureManagerKeepsDeviceFormatsAndForgetsReleasedTextures) {
  struct {
    int format, preferred;
  } cases[] = {{8, 32},  {9, 32},  {11, 32}, {14, 32}, {15, 15},
               {16, 16}, {17, 17}, {24, 24}, {32, 32}};
  TextureManager* tm = device->textureManager;
  // Formats 8, 9, 11 and 14 are to be converted to 32; the others are kept as they are.
  for (const auto& c : cases) {
    std::unique_ptr<Texture> t(Texture::Blank("t", 2, 2, c.format, 0));
    ASSERT_TRUE(t);
    EXPECT_EQ(tm->PreferredFormat(t.get()), c.preferred) << c.format;
  }
  std::unique_ptr<Texture> t(Texture::Blank("t", 4, 4, IMG_RGB565, kTexBilinear | kTexClampU));
  std::memset(t->pixels, 0, 4 * 4 * 2);
  EXPECT_EQ(tm->IsReady(t.get()), 0);
  ASSERT_EQ(tm->Create(t.get()), 1);
  EXPECT_GT(tm->IsReady(t.get()), 0);
  tm->Release(t.get());
  // Release drops the device's copy only; the Texture itself is still alive and can be asked
  // about.
  EXPECT_EQ(tm->IsReady(t.get()), 0);
  // A texture with its mip chain in one pixel block.
  std::unique_ptr<Texture> chain(Texture::Blank("chain", 4, 4, IMG_RGB565, kTexMipChain));
  ASSERT_TRUE(chain && chain->pixels);
  // The levels are 4x4, 2x2 and 1x1: 16 + 4 + 1 = 21 pixels.
  EXPECT_EQ(chain->pixelCount, 21);
  EXPECT_EQ(tm->Create(chain.get()), 1);
}

}  // namespace

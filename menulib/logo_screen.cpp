/*
 * Plays one logo from a data table and a subclass that supplies the lights, movement and quads.
 * SetUp loads the model and chrome map, Run borrows the logo node for a scene on its own stack,
 * and TearDown frees what SetUp loaded. Each frame the elapsed time advances the clock T, T gives
 * the fade f, and f scales the ground, the lights, the ambient and the corner logo so that they
 * darken together. Run needs a completed SetUp, otherwise it returns StateQuit.
 */
#include "menulib/logo_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/math/render_vertex.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "engine/timer.h"
#include "menulib/corner_logo.h"
#include "menulib/device_textures.h"
#include "menulib/effects/chrome.h"
#include "menulib/menu_pump.h"
#include "menulib/mouse_pointer.h"

// The fall takes 0.025 x 40 = 1 off the fade, so the picture is black at T = 140. From a start of
// 65 that is 75 units or 7.5 seconds, well inside the 13 second limit.
const LogoScreenData kDeveloperLogoData = {
    .result = StateMainMenu,
    .modelFile = "menufx.dat/ks3dlogo/3dlogo.3ds",
    .textureDir = "menufx.dat/ks3dlogo/",
    .chromeMap = "menufx.dat/ks3dlogo/chrome.jpg",
    .cornerLogo = "menufx.dat/ks3dlogo/logodown.jpg",
    .nameBitmap = "menufx.dat/ks3dlogo/kestrava.bmp",
    .shadow = "menufx.dat/ks3dlogo/shadow.tga",
    .tripleTextureCoordinates = true,
    .cornerLogoFirst = false,
    .clockStart = 65,
    .riseStart = 65,
    .riseEnd = 85,
    .fallStart = 100,
    .fallRate = 0.025f,
    .fallSpan = 40,
    .finishAfter = 100,
    .timeLimitMs = 13000,
};

// The rise reaches 25 x 0.04 = 1 exactly, and the fall of 0.05 x 20 = 1 ends at T = 70. That is 7
// seconds, so raising fallStart or fallSpan by more than 5 units lets the 7.5 second limit cut the
// fade short.
const LogoScreenData kPublisherLogoData = {
    .result = StateDeveloperLogo,
    .modelFile = "menufx.dat/orvalogo/orvanthe.3ds",
    .textureDir = "menufx.dat/orvalogo/",
    .chromeMap = "menufx.dat/orvalogo/chrome.jpg",
    .cornerLogo = "menufx.dat/orvalogo/logodown.jpg",
    .nameBitmap = "menufx.dat/orvalogo/kestrava.bmp",
    .shadow = "menufx.dat/orvalogo/shadow.tga",
    .tripleTextureCoordinates = false,
    .cornerLogoFirst = true,
    .clockStart = 0,
    .riseStart = 0,
    .riseEnd = 25,
    .fallStart = 50,
    .fallRate = 0.05f,
    .fallSpan = 20,
    .finishAfter = 40,
    .timeLimitMs = 7500,
};

namespace {

// Ten clock units pass per second; the start, end and span values in the tables are in these
// units.
constexpr float kLogoClockPerMs = 0.01f;
constexpr float kFadeRisePerUnit = 0.04f;
// The colour waves of the four ground corners.
constexpr float kCornerWaves[4] = {0.158f, 0.142f, 0.124f, 0.131f};

// A texture loaded now (a missing file ends the program), uploaded at once,
// with its own material.
struct QuadPicture {
  RenderDevice* device = nullptr;
  Texture* texture = nullptr;
  Material* material = nullptr;
  QuadPicture(RenderDevice* device_, const char* file, std::int32_t format, std::uint32_t flags)
      : device(device_) {
    texture = Texture::FromFile(file, format, flags);
    texture->Upload(device);
    material = new Material;
    material->texture = texture;
    material->flags |= kMaterialTwoSided;
  }
  // The texture leaves the device before it is deleted. The material only points at the texture,
  // so both need their own delete.
  ~QuadPicture() {
    ReleaseFromDevice(device, texture);
    delete material;
    delete texture;
  }
  // A copy would delete the same texture and material a second time.
  QuadPicture(const QuadPicture&) = delete;
  QuadPicture& operator=(const QuadPicture&) = delete;
};

std::unique_ptr<QuadPicture> NameBitmap(RenderDevice* device, const char* file) {
  auto name = std::make_unique<QuadPicture>(device, file, 16, kTexBilinear);
  Material* m = name->material;
  std::fill(m->colour, m->colour + 3, 1.0f);
  std::fill(m->colour2, m->colour2 + 3, 1.0f);
  m->alpha = 1.0f;
  m->SetShading(kShadingSmooth);
  m->SetTransparency(0);
  // One and zero replace whatever is behind the picture, so it is drawn opaque and its fade has to
  // come from the corner colours.
  m->SetBlend(kBlendOne, kBlendZero);
  return name;
}

std::unique_ptr<QuadPicture> Shadow(RenderDevice* device, const char* file) {
  auto shadow = std::make_unique<QuadPicture>(device, file, 32, kTexBilinear | kTexMipChain);
  shadow->material->SetShading(kShadingNone);
  // The texture's alpha decides how much of the ground shows through, so the ground must already
  // be drawn.
  shadow->material->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  return shadow;
}

void SetCorner(RenderVertex& v, float x, float y, float z, float r, float g, float b, float u,
               float uvV) {
  v.position = Vec3(x, y, z);
  v.r = r;
  v.g = g;
  v.b = b;
  v.uv0 = Vec2(u, uvV);
}

// The developer's backdrop waves: a, b, c, d of the four corners.
void BackdropWaves(float T, float out[4]) {
  // Each wave runs from 0 to twice its factor, here 0 to 24. The results are subtracted from the
  // corner depth, so a corner moves back from its base position and not in front of it.
  out[0] = 12.0f * (1.0f + std::sin(0.015f * T));
  out[1] = 8.0f * (1.0f + std::sin(0.031f * T));
  out[2] = 8.0f * (1.0f + std::sin(0.052f * T));
  out[3] = 12.0f * (1.0f + std::sin(0.043f * T));
}

// The new light belongs to the scene's list and Run deletes it after the loop. The list has three
// slots, so a Run may call this at most three times.
LightNode* AddDirectional(LogoScene& scene) {
  auto* light = new DirectionalLight;
  light->SetIntensity(1.0f);
  light->AttachTo(scene.root);
  scene.lights[scene.lightCount++] = light;
  return light;
}

void SetColour(LightNode* light, float r, float g, float b, float f) {
  light->colour[0] = r * f;
  light->colour[1] = g * f;
  light->colour[2] = b * f;
}

}  // namespace

// With the publisher's data, T = 10 gives 0.4, T = 30 gives 1, T = 60 gives 1 - 0.05 x 10 = 0.5,
// and T = 90 gives 0 because the elapsed 40 is capped at the span of 20.
float LogoFade(const LogoScreenData& data, float T) {
  float f;
  if (T < data.riseEnd)
    f = (T - data.riseStart) * kFadeRisePerUnit;
  else if (T <= data.fallStart)
    f = 1.0f;
  else
    f = 1.0f - data.fallRate * std::min(T - data.fallStart, data.fallSpan);
  return std::max(f, 0.0f);
}

// Inside a destructor the call resolves to this class's TearDown, not to an override further down.
LogoScreen::~LogoScreen() { TearDown(nullptr); }

void LogoScreen::SetUp(RenderDevice*) {
  TearDown(nullptr);  // what an earlier showing left
  // The nothrow form makes a failed allocation return null, which the next line tests. The model
  // is kept after a failed load, and Run checks loadFailed again.
  model = new (std::nothrow) Model3DS(data_.modelFile, data_.textureDir);
  if (model == nullptr || model->loadFailed != 0) return;
  chromeMap = Texture::FromFile(data_.chromeMap, 16, kTexBilinear | kTexMipChain);
  // A map that failed to load stays in chromeMap, but logoNode is still null at this point, and
  // that is what makes Run refuse to play.
  if (chromeMap == nullptr || chromeMap->Failed()) return;
  logoNode = model->MeshObjectAt(0);
  if (logoNode == nullptr || logoNode->mesh == nullptr) {
    logoNode = nullptr;
    std::printf("no carmesh\n");
    std::fflush(stdout);
    return;
  }
  Mesh* mesh = logoNode->mesh;
  if (Material** materials = mesh->Materials()) {
    // The list ends with a null pointer. The delete[] after the loop frees just the list; the
    // materials themselves stay in use by the mesh.
    for (Material** m = materials; *m != nullptr; ++m) {
      Material& material = **m;
      if (material.texture == nullptr) continue;
      // All textured materials share this one map, which the screen owns and TearDown deletes.
      material.texture2 = chromeMap;
      material.stageCount = 2;
      material.flags &= ~kMaterialTwoSided;
      material.alpha = 1.0f;
      material.SetShading(kShadingSmooth);
      material.SetTransparency(0);
      material.SetBlend(kBlendOne, kBlendZero);
      std::fill(material.colour, material.colour + 3, 1.0f);
    }
    delete[] materials;
  }
  mesh->Weld(0.001f);
  if (data_.tripleTextureCoordinates) {
    for (std::int32_t f = 0; f < mesh->faceCount; ++f) {
      Face& face = mesh->faces[f];
      // The coordinates are stored per face corner, so each is scaled once even where faces share
      // a vertex: 0.5 becomes 1.5 and the picture repeats three times as often. SetUp loads a new
      // model each time, so the factor does not build up.
      for (std::int32_t i = 0; i < face.count; ++i) face.uv0[i] = face.uv0[i] * 3.0f;
    }
  }
}

void LogoScreen::TearDown(RenderDevice* device) {
  ReleaseFromDevice(device, chromeMap);
  delete chromeMap;
  chromeMap = nullptr;
  if (model != nullptr) {
    ReleaseFromDevice(device, model->textures);
    model->Clear();
    delete model;
    model = nullptr;
  }
  // The node is part of the model, so the pointer is cleared and not deleted.
  logoNode = nullptr;
}

ScreenState LogoScreen::Run(RenderDevice* device, Font*, Font*, Keyboard*) {
  if (device == nullptr || model == nullptr || model->loadFailed != 0 || logoNode == nullptr ||
      chromeMap == nullptr)
    return StateQuit;

  std::unique_ptr<CornerLogo> cornerLogo;
  if (data_.cornerLogoFirst) cornerLogo = std::make_unique<CornerLogo>(device, data_.cornerLogo);

  CpuTimer& timer = GetCpuTimer();
  timer.FillHistory();
  const std::uint32_t start = std::uint32_t(timer.AverageHistory());
  std::uint32_t previous = start;

  SceneRoot root;
  CameraNode camera;
  SceneNode aim;
  LogoScene scene;
  scene.root = &root;
  scene.camera = &camera;
  scene.aim = &aim;
  camera.SetNear(0.0f);
  camera.SetFar(800.0f);
  camera.AttachTo(&root);
  AddLights(scene);
  // The root below lives on Run's stack, so the old parent is remembered and the node is put back
  // before Run returns.
  SceneNode* oldParent = logoNode->parent;
  logoNode->AttachTo(&root);
  aim.AttachTo(&root);
  aim.position = Vec3(0, 0, 0);
  camera.SetTarget(&aim);

  // SetUp ignores its device, so the textures are uploaded here before the first frame.
  chromeMap->Upload(device);
  if (model->textures != nullptr) model->textures->UploadAll(device);
  if (!cornerLogo) cornerLogo = std::make_unique<CornerLogo>(device, data_.cornerLogo);
  const std::unique_ptr<QuadPicture> name = NameBitmap(device, data_.nameBitmap);
  const std::unique_ptr<QuadPicture> shadow = Shadow(device, data_.shadow);

  // One set of corners serves every quad; what a quad does not set it keeps
  // from the last one drawn.
  RenderVertex quad[4] = {};
  float T = data_.clockStart;
  bool finished = false;
  Matrix4 identity;
  identity.SetIdentity();
  const float black[3] = {0, 0, 0};

  // A quit message ends the loop as well, and the cleanup after it still runs.
  while (PumpMenuMessages()) {
    const std::uint32_t now = TimerMs();
    // Elapsed time drives the clock, so the speed does not depend on the frame rate: a 16 ms frame
    // adds 0.16. The unsigned difference stays right when the millisecond counter wraps.
    T += float(now - previous) * kLogoClockPerMs;
    previous = now;
    MoveScene(scene, T);

    device->FramePhase(kFrameBegin);
    device->SetClearColour(black);
    ClearDevice(device);
    const float f = LogoFade(data_, T);

    root.Update();
    device->SetWorldMatrix(&identity);
    // Works on a copy, so writing the camera's position into the translation elements leaves
    // camera.local unchanged.
    Matrix4 view = camera.local;
    view.m[12] = camera.position.x;
    view.m[13] = camera.position.y;
    view.m[14] = camera.position.z;
    device->SetViewMatrix(&view);

    PlaceGround(quad, T, f);
    device->SetMaterial(name->material);
    device->DrawPolygon(quad, 4);
    if (FlushAfterGround()) device->FramePhase(kFrameFlush);
    // Reuses the ground's vertices, so this must come after the ground has been drawn.
    PlaceShadow(quad, T);
    device->SetMaterial(shadow->material);
    device->DrawPolygon(quad, 4);

    LightColours(scene, f);
    root.ambient[0] = 0.08f * f;
    root.ambient[1] = 0.06f * f;
    root.ambient[2] = 0.04f * f;
    root.Prepare(&camera);
    SmoothNormals(logoNode);
    ChromeMapMesh(&logoNode->local, &logoNode->position, logoNode, &camera, 1, 0.0f);
    root.Render(device, &camera);

    device->FramePhase(kFrameFlush);
    if (pointer != nullptr) {
      device->FramePhase(kFrameFlush);
      pointer->Draw(device);
    }
    device->FramePhase(kFrameFlush);
    cornerLogo->Draw(device, f, quad);
    device->FramePhase(kFrameEnd);

    if (now - start > data_.timeLimitMs || finished) break;
    // The fade is also 0 on the first frame, so without the test on T the screen would end as soon
    // as it began. The flag is tested before it is set, which gives one more black frame before
    // the loop ends.
    if (T > data_.finishAfter && f <= 0.0f) finished = true;
  }

  // The logo node goes back to the model's scene, the Run's nodes leave its
  // root before it goes.
  logoNode->Detach();
  if (oldParent != nullptr) logoNode->AttachTo(oldParent);
  // AddDirectional made these with new, and they are deleted while the root they are attached to
  // still exists.
  for (int i = 0; i < scene.lightCount; ++i) delete scene.lights[i];
  aim.Detach();
  camera.Detach();
  return data_.result;
}

// ---- The developer's scene ---------------------------------------------------------

void DeveloperLogoScreen::AddLights(LogoScene& scene) {
  // The order fixes the slots: MoveScene and LightColours address this light as 0 and the next two
  // as 1 and 2.
  AddDirectional(scene);  // W: identity orientation, at the origin
  for (int i = 0; i < 2; ++i) {
    LightNode* light = AddDirectional(scene);  // A, B
    light->SetRange(800.0f);
    light->SetInnerRange(150.0f);
    light->SetTarget(logoNode);
  }
}

void DeveloperLogoScreen::MoveScene(LogoScene& scene, float T) {
  // x swings between -100 and -70 here and between 70 and 100 for the other light, so the two stay
  // on opposite sides of the logo.
  scene.lights[1]->position = Vec3(15 * std::sin(0.17f * T) - 85, 40 * std::sin(0.12f * T),
                                   50 * std::cos(0.13f * T));
  scene.lights[2]->position = Vec3(15 * std::sin(0.11f * T) + 85, 40 * std::sin(0.13f * T),
                                   50 * std::cos(0.14f * T));
  scene.aim->position = Vec3(0, 25 * std::sin(0.025f * T) + 30, 0);
  // z stays between 25 and 85, which keeps the camera in front of the backdrop, whose nearest
  // depth is -8. The differing sine rates keep the path from looking like a simple loop.
  scene.camera->position = Vec3(120 * std::sin(0.033f * T), 20 * std::sin(0.041f * T) + 40,
                                30 * std::sin(0.041f * T) + 55);
}

void DeveloperLogoScreen::PlaceGround(RenderVertex* quad, float T, float f) const {
  float w[4];
  BackdropWaves(T, w);
  // The offsets slide the picture by up to 6 repeats either way, while the corners stay 3 apart,
  // so it shows three repeats in each direction at any time.
  const float p = 6 * std::sin(0.0013683f * T), q = 6 * std::sin(0.0017461f * T);
  const float corners[4][3] = {
      {-104, -116, -8 - w[0]}, {-104, 124, -8 - w[1]}, {104, 124, -8 - w[2]}, {104, -116, -8 - w[3]}};
  const float uv[4][2] = {{p, q}, {p, q + 3}, {p + 3, q + 3}, {p + 3, q}};
  for (int i = 0; i < 4; ++i) {
    // Brightness swings between 0.4 and 1 before the fade, at a different rate for each corner.
    const float g = (0.7f + 0.3f * std::sin(kCornerWaves[i] * T)) * f;
    SetCorner(quad[i], corners[i][0], corners[i][1], corners[i][2], g, g, g, uv[i][0], uv[i][1]);
  }
}

void DeveloperLogoScreen::PlaceShadow(RenderVertex* quad, float T) const {
  float w[4];
  // The same waves as the ground's keep each shadow corner 3 units in front of the ground corner
  // behind it. Changing the waves for one quad alone could push the shadow through the backdrop.
  BackdropWaves(T, w);
  const float corners[4][3] = {
      {-106, -116, -5 - w[0]}, {-106, 124, -5 - w[1]}, {106, 124, -5 - w[2]}, {106, -116, -5 - w[3]}};
  const float grey[4] = {1.0f, 0.7f, 0.5f, 0.7f};
  const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    SetCorner(quad[i], corners[i][0], corners[i][1], corners[i][2], grey[i], grey[i], grey[i],
              uv[i][0], uv[i][1]);
}

void DeveloperLogoScreen::LightColours(LogoScene& scene, float f) {
  SetColour(scene.lights[0], 1.0f, 1.0f, 0.95f, f);
  // Red is strongest in this light and blue in the next, so the logo is lit warm from one side and
  // cool from the other.
  SetColour(scene.lights[1], 1.0f, 0.9f, 0.8f, f);
  SetColour(scene.lights[2], 0.8f, 0.9f, 1.0f, f);
}

// ---- The publisher's scene ---------------------------------------------------------

void PublisherLogoScreen::AddLights(LogoScene& scene) {
  LightNode* light = AddDirectional(scene);  // W
  light->position = Vec3(0, -890, 0);
  light->SetTarget(logoNode);
}

void PublisherLogoScreen::MoveScene(LogoScene& scene, float T) {
  // x and z share one rate, so the camera circles the origin at radius 80, where Run left the aim
  // point. A full turn takes about 146 units, so the 70 units up to black cover nearly half of it.
  // The height stays between 40 and 120, above the floor.
  scene.camera->position =
      Vec3(80 * std::sin(0.043f * T), 40 * std::sin(0.051f * T) + 80, 80 * std::cos(0.043f * T));
}

namespace {
// x and z of the corners, a square of 208 x 208. Ground and shadow both use it, so their edges
// line up.
constexpr float kFloor[4][2] = {{-103, -108.5f}, {-103, 99.5f}, {105, 99.5f}, {105, -108.5f}};
}  // namespace

void PublisherLogoScreen::PlaceGround(RenderVertex* quad, float T, float f) const {
  const float uv[4][2] = {{0, 0}, {0, 3}, {3, 3}, {3, 0}};
  for (int i = 0; i < 4; ++i) {
    const float s = std::sin(kCornerWaves[i] * T);
    // The floor lies at y = -1 and the shadow at y = 0, and this gap keeps the two from sharing a
    // plane. Before the fade red runs from 0.6 to 1, green from 0.4 to 0.8 and blue from 0.4 to 1.
    SetCorner(quad[i], kFloor[i][0], -1, kFloor[i][1], (0.8f + 0.2f * s) * f,
              (0.6f + 0.2f * s) * f, (0.7f + 0.3f * s) * f, uv[i][0], uv[i][1]);
  }
}

// The clock goes unused because this floor, unlike the developer's backdrop, does not move.
void PublisherLogoScreen::PlaceShadow(RenderVertex* quad, float) const {
  const float grey[4] = {1.0f, 0.7f, 0.5f, 0.7f};
  const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    SetCorner(quad[i], kFloor[i][0], 0, kFloor[i][1], grey[i], grey[i], grey[i], uv[i][0],
              uv[i][1]);
}

void PublisherLogoScreen::LightColours(LogoScene& scene, float f) {
  // AddLights made a single light, so slot 0 is the one slot that may be used here.
  SetColour(scene.lights[0], 1.0f, 0.95f, 0.95f, f);
}

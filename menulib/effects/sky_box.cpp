/*
 * Builds a textured sky sphere and draws it in a scene of its own. CreateSkyBox makes the one
 * current sky and attaches it, UploadSkyBox sends its textures to the device, and DrawSkyBox sets
 * the sway time and renders the scene through a camera that copies the view's rotation and zoom
 * but stays at the origin, so moving the view does not shift the sky. Render sways the vertices
 * around positions kept in separate rest meshes. The scene and camera are statics that outlive
 * each sky, so DestroySkyBox must detach both nodes.
 */
#include "menulib/effects/sky_box.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/mesh.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"

namespace {

SkyBox* g_sky = nullptr;

constexpr float kPi = 3.14159265358979f;
constexpr std::int32_t kSideFormat = 16;
constexpr std::uint32_t kSideFlags = kTexBilinear | kTexClampU | kTexClampV;
constexpr float kWeldStep = 0.00001f;
// The layer is a copy of the dome drawn in to 0.8 sideways, 0.5 of its height above the middle and
// 0.9 below, which keeps it inside the dome.
constexpr float kLayerSpread = 0.8f;
constexpr float kLayerUpper = 0.5f, kLayerLower = 0.9f;
constexpr float kLayerFade = 0.35f, kLayerMaxAlpha = 0.5f;
constexpr float kSwayReach = 0.01f, kSwayMax = 0.5f;

// A plain white material for outlines, made once for the process.
const Material& OutlineMaterial() {
  static Material material;
  // Initialising this static runs the setup once, on the first call; later calls only return the
  // material.
  static const bool made = [] {
    material.SetShading(kShadingNone);
    material.colour[0] = material.colour[1] = material.colour[2] = 1.0f;
    return true;
  }();
  (void)made;
  return material;
}

// Expects every corner pointer to be set; an empty face gives 0.
float MeanY(const Face& face) {
  float sum = 0.0f;
  for (std::int32_t k = 0; k < face.count; ++k) sum += face.vertices[k]->position.y;
  return face.count > 0 ? sum / float(face.count) : 0.0f;
}

// A null file name is allowed and gives a null texture, which the users of these textures test
// for.
Texture* Load(const char* file, std::uint32_t flags) {
  return file != nullptr ? Texture::FromFile(file, kSideFormat, flags) : nullptr;
}

// The offset of a vertex d above (or below) the centre at the sway's angle.
void Sway(float d, float time, float speed, float amplitude, float& s, float& c) {
  // The reach grows with distance from the middle: d = 20 gives 0.2, and 50 or more stays at 0.5.
  // With amplitude 10 those vertices circle at radius 2 and 5, while vertices near the middle
  // hardly move and the two halves stay joined.
  const float k = std::fmin(std::fabs(d) * kSwayReach, kSwayMax);
  const float a = time * speed;
  s = std::sin(a) * amplitude * k;
  c = std::cos(a) * amplitude * k;
}

}  // namespace

SkyBox::SkyBox(const char* image1, const char* image2, const char* image3, const char* image4,
               const char* image5, const char* image6, float upperScale_, float lowerScale_,
               float upperSwaySpeed_, float upperSwayAmplitude_, float lowerSwaySpeed_,
               float lowerSwayAmplitude_, float centreHeight_)
    : upperScale(upperScale_),
      lowerScale(lowerScale_),
      upperSwayAmplitude(upperSwayAmplitude_),
      upperSwaySpeed(upperSwaySpeed_),
      lowerSwayAmplitude(lowerSwayAmplitude_),
      lowerSwaySpeed(lowerSwaySpeed_),
      centreHeight(centreHeight_) {
  type = NODE_MESH;
  name.Assign("SkyBox");
  for (Material& m : sideMaterials) {
    m.colour[0] = m.colour[1] = m.colour[2] = 1.0f;
    m.SetBlend(kBlendOne, kBlendZero);
    m.SetShading(kShadingNone);
  }
  for (Material& m : layerMaterials) {
    m.colour[0] = m.colour[1] = m.colour[2] = 1.0f;
    m.alpha = 0.0f;
    m.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    m.SetTransparency(2);
    m.SetShading(kShadingNone);
  }
  BuildSkyDome(kSkyRadius, kSkySlices, kSkyStacks, image1, image2, image3, image4, image5, image6);
}

SkyBox::~SkyBox() {
  delete domeMesh;
  delete domeRest;
  delete layerMesh;
  delete layerRest;
  for (Texture* t : sideTextures) delete t;
  for (Texture* t : layerTextures) delete t;
}

std::int32_t SkyBox::UpdateBounds() {
  if (domeMesh == nullptr) return 1;
  domeMesh->ComputeBounds();
  const Vec3 lo = domeMesh->boundsMin, hi = domeMesh->boundsMax;
  // Packs minimum, maximum, radius and flags into eight floats in this order; without a dome the
  // old values stay.
  const float values[8] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, domeMesh->radius,
                           float(domeMesh->flags)};
  for (int i = 0; i < 8; ++i) bounds[i] = values[i];
  return 1;
}

// Works in a fixed order: a true sphere first, texture coordinates from its unscaled heights, then
// scaling, welding and normals, then the rest copies, and the centre height last. Scaling earlier
// would change the v coordinates.
int SkyBox::BuildSkyDome(float R, int S, int T, const char* image1, const char* image2,
                         const char* image3, const char* image4, const char* image5,
                         const char* image6) {
  const char* sides[4] = {image1, image2, image3, image4};
  for (int i = 0; i < 4; ++i) {
    sideTextures[i] = Load(sides[i], kSideFlags);
    sideMaterials[i].texture = sideTextures[i];
  }
  layerTextures[0] = Load(image5, kTexBilinear);
  layerTextures[1] = Load(image6, 0);
  const bool layerImage[2] = {image5 != nullptr, image6 != nullptr};
  for (int i = 0; i < 2; ++i) {
    layerMaterials[i].texture = layerTextures[i];
    if (!layerImage[i]) {
      layerMaterials[i].SetBlend(kBlendZero, kBlendZero);
      layerMaterials[i].SetTransparency(0);
    }
  }
  // Too few slices or stacks end the build with the textures loaded but no new mesh; 0 reports
  // this.
  if (S < 3 || T < 3) return 0;

  // The T - 1 rings have S vertices each, plus two poles. S = 8 and T = 4 give 26 vertices and
  // room for 48 triangles: 32 between the rings and 16 at the poles.
  const int vertexCount = (T - 1) * S + 2;
  const int room = 2 * (T - 1) * S;
  delete domeMesh;
  domeMesh = new Mesh(vertexCount, room);
  Mesh& m = *domeMesh;
  for (int j = 1; j < T; ++j) {
    // j runs from 1 to T - 1 because the poles are added separately; with T = 4 the rings lie 45,
    // 90 and 135 degrees from the top.
    const float phi = kPi * float(j) / float(T);
    for (int i = 0; i < S; ++i) {
      const float theta = 2.0f * kPi * float(i) / float(S);
      m.vertices[(j - 1) * S + i].position = Vec3(R * std::sin(phi) * std::sin(theta), R * std::cos(phi),
                                                  R * std::sin(phi) * std::cos(theta));
    }
  }
  const int north = (T - 1) * S, south = north + 1;
  m.vertices[north].position = Vec3(0.0f, R, 0.0f);
  m.vertices[south].position = Vec3(0.0f, -R, 0.0f);

  // Faces with the u coordinate of each corner; v follows from the heights.
  const bool upper = image1 != nullptr && image2 != nullptr;
  // Each half of the sphere is kept only when both of its images are given.
  const bool lower = image3 != nullptr && image4 != nullptr;
  int kept = 0;
  auto add = [&](int a, int b, int c, float ua, float ub, float uc) {
    if (kept >= room) return;
    Face& f = m.faces[kept];
    const int index[3] = {a, b, c};
    const float u[3] = {ua, ub, uc};
    for (int k = 0; k < 3; ++k) {
      int v = index[k];
      if (v < 0 || v >= vertexCount) {
        std::printf("ACHTUNG! Index: %d / %d, P: %d / %d\n", v, vertexCount, kept, room);
        v = 0;
      }
      f.vertices[k] = &m.vertices[v];
      f.uv0[k] = Vec2(u[k], 0.0f);
    }
    const float meanY = MeanY(f);
    // A rejected face does not advance kept, so the next call overwrites its slot. A face whose
    // mean height is exactly 0 belongs to neither half.
    if ((upper && meanY > 0.0f) || (lower && meanY < 0.0f)) ++kept;
  };
  auto ring = [S](int j, int i) { return (j - 1) * S + i; };
  const float fs = float(S);
  for (int j = 1; j + 1 < T; ++j)
    for (int i = 1; i <= S; ++i) {
      // The vertex index wraps with i % S but u does not: with S = 8 the last slice runs from 7/8
      // to 1, where wrapping u as well would squeeze the texture backwards across the whole
      // circle.
      add(ring(j + 1, i % S), ring(j, i % S), ring(j, i - 1), float(i) / fs, float(i) / fs,
          float(i - 1) / fs);
      add(ring(j, i - 1), ring(j + 1, i - 1), ring(j + 1, i % S), float(i - 1) / fs,
          float(i - 1) / fs, float(i) / fs);
    }
  for (int i = 0; i < S; ++i) {
    add(north, ring(1, i), ring(1, (i + 1) % S), float(i) / fs, float(i) / fs, float(i + 1) / fs);
    add(ring(T - 1, (i + 1) % S), ring(T - 1, i), south, float(i + 1) / fs, float(i) / fs,
        float(i) / fs);
  }
  m.faceCount = kept;

  for (int f = 0; f < kept; ++f) {
    Face& face = m.faces[f];
    float meanU = 0.0f, meanV = 0.0f, minU = 1e30f;
    for (int k = 0; k < 3; ++k) {
      Vec2& uv = face.uv0[k];
      // One turn now spans 8 units of u. With S = 8, a face in slice 3 has a mean u between 3 and
      // 4, so its remainder by 2 lies between 1 and 2 and it takes the second material;
      // neighbouring slices alternate.
      uv.u *= 8.0f;
      // v is 0 at the top, 1 at the middle and 2 at the bottom; faces with a mean above 1 are
      // moved back by 1 below.
      uv.v = (R - face.vertices[k]->position.y) / R;
      meanU += uv.u / 3.0f;
      meanV += uv.v / 3.0f;
      minU = std::fmin(minU, uv.u);
    }
    const float slice = std::fmod(meanU, 2.0f);
    face.material = slice > 0.0f && slice < 1.0f ? &sideMaterials[0] : &sideMaterials[1];
    for (int k = 0; k < 3; ++k) {
      face.uv0[k].u -= minU;
      if (meanV > 1.0f) face.uv0[k].v -= 1.0f;
    }
  }

  for (int v = 0; v < m.vertexCount; ++v) {
    float& y = m.vertices[v].position.y;
    // Vertices at height 0 are not scaled, so both halves keep a common rim even with different
    // scales.
    if (y > 0.0f) y *= upperScale;
    if (y < 0.0f) y *= lowerScale;
  }
  m.Weld(kWeldStep);
  m.ComputeNormals();
  UpdateBounds();
  // The sky is seen from inside, so the computed normals are turned round.
  for (int v = 0; v < m.vertexCount; ++v) m.vertices[v].normal = m.vertices[v].normal.Negated();
  for (int f = 0; f < m.faceCount; ++f) m.faces[f].normal = m.faces[f].normal.Negated();

  delete domeRest;
  domeRest = new Mesh;
  // Render pairs rest and drawn vertices by index, so this copy is taken after the weld has
  // settled the vertices.
  domeRest->CopyFrom(m);

  delete layerMesh;
  delete layerRest;
  layerMesh = layerRest = nullptr;
  if (layerImage[0] || layerImage[1]) {
    layerMesh = new Mesh;
    layerMesh->CopyFrom(m);
    Mesh& l = *layerMesh;
    for (int v = 0; v < l.vertexCount; ++v) {
      MeshVertex& mv = l.vertices[v];
      mv.position.x *= kLayerSpread;
      mv.position.z *= kLayerSpread;
      mv.position.y *= mv.position.y >= 0.0f ? kLayerUpper : kLayerLower;
      // Fades the layer out towards the middle height: with R = 100 the divisor is 35, so height 7
      // gives 0.2 and 17.5 or more gives 0.5.
      mv.a = std::fmin(std::fabs(mv.position.y) / (kLayerFade * R), kLayerMaxAlpha);
    }
    layerRest = new Mesh;
    layerRest->CopyFrom(l);
    for (int f = 0; f < l.faceCount; ++f) {
      Face& face = l.faces[f];
      const int which = MeanY(face) >= 0.0f ? 0 : 1;
      face.material = &layerMaterials[which];
      for (int k = 0; k < face.count; ++k) {
        const Vec3& p = face.vertices[k]->position;
        // Projects the texture straight down onto the layer: x = R / 2 gives u = 1.
        Vec2 uv(2.0f * p.x / R, 2.0f * p.z / R);
        if (p.y > -1.0f && p.y < 1.0f) uv = uv * 1.5f;
        face.uv0[k] = uv;
      }
      // These normals were already turned with the dome, so a half without an image ends up facing
      // the opposite way.
      if (!layerImage[which]) face.normal = face.normal.Negated();
    }
  }

  for (Mesh* mesh : {domeMesh, layerMesh}) {
    if (mesh == nullptr) continue;
    // Only the drawn meshes are raised. Render takes just x and z from the rest meshes, so their
    // heights need not match.
    for (int v = 0; v < mesh->vertexCount; ++v) mesh->vertices[v].position.y += centreHeight;
  }
  return 1;
}

std::int32_t SkyBox::Render(RenderDevice* device, CameraNode* camera) {
  if (device == nullptr || camera == nullptr) return 0;
  if (drawMode == kDrawNone) return 1;
  device->SetWorldMatrix(&world);

  const bool upperSway = upperSwaySpeed != 0.0f || upperSwayAmplitude != 0.0f;
  const bool lowerSway = lowerSwaySpeed != 0.0f || lowerSwayAmplitude != 0.0f;
  if ((upperSway || lowerSway) && domeMesh != nullptr && domeRest != nullptr &&
      domeRest->vertexCount == domeMesh->vertexCount) {
    const bool layered = layerMesh != nullptr && layerRest != nullptr &&
                         layerRest->vertexCount == layerMesh->vertexCount &&
                         layerMesh->vertexCount == domeMesh->vertexCount;
    for (int i = 0; i < domeMesh->vertexCount; ++i) {
      // Sway leaves y alone, so this distance is the same on every frame.
      const float d = domeMesh->vertices[i].position.y - centreHeight;
      float s = 0.0f, c = 0.0f;  // a vertex that does not sway stays at rest
      if (d < 0.0f && lowerSway) Sway(d, swayTime, lowerSwaySpeed, lowerSwayAmplitude, s, c);
      if (d > 0.0f && upperSway) Sway(d, swayTime, upperSwaySpeed, upperSwayAmplitude, s, c);
      // Each frame starts again from the rest position, so the offsets do not add up over time.
      domeMesh->vertices[i].position.x = domeRest->vertices[i].position.x + s;
      domeMesh->vertices[i].position.z = domeRest->vertices[i].position.z + c;
      if (layered) {
        layerMesh->vertices[i].position.x = layerRest->vertices[i].position.x + s;
        layerMesh->vertices[i].position.z = layerRest->vertices[i].position.z + c;
      }
    }
  }

  if (root != nullptr) ++root->drawnCount;
  if (domeMesh == nullptr) return 1;
  if (drawMode == kDrawSolid) {
    device->DrawMesh(domeMesh);
    if (layerMesh != nullptr) {
      // The layer blends over the dome, so the dome is drawn first with a flush between the two.
      device->FramePhase(kFrameFlush);
      device->DrawMesh(layerMesh);
    }
    return 1;
  }
  device->SetMaterial(&OutlineMaterial());
  RenderVertex v;
  v.normal = Vec3(0.0f, 0.0f, 0.0f);
  v.r = v.g = v.b = v.a = 1.0f;
  v.uv0 = v.uv1 = Vec2(0.0f, 0.0f);
  for (int f = 0; f < domeMesh->faceCount; ++f) {
    const Face& face = domeMesh->faces[f];
    if (face.count < 1) continue;
    device->Begin(kPrimLineStrip);
    // Runs one step past the last corner to close the outline: a triangle sends corners 0, 1, 2
    // and 0.
    for (int k = 0; k <= face.count; ++k) {
      v.position = face.vertices[k % face.count]->position;
      device->Vertex(&v);
    }
    device->Vertex(nullptr);
  }
  return 1;
}

SceneRoot& SkyScene() {
  static SceneRoot scene;
  return scene;
}

CameraNode& SkyCamera() {
  static CameraNode camera;
  return camera;
}

SkyBox* CurrentSky() { return g_sky; }

void CreateSkyBox(const char* image1, const char* image2, const char* image3, const char* image4,
                  const char* image5, const char* image6, float upperScale, float lowerScale,
                  float upperSwaySpeed, float upperSwayAmplitude, float lowerSwaySpeed,
                  float lowerSwayAmplitude, float centreHeight) {
  // Removes the previous sky and detaches the shared camera before either is attached again; does
  // nothing the first time.
  DestroySkyBox();
  g_sky = new SkyBox(image1, image2, image3, image4, image5, image6, upperScale, lowerScale,
                     upperSwaySpeed, upperSwayAmplitude, lowerSwaySpeed, lowerSwayAmplitude,
                     centreHeight);
  SkyCamera().AttachTo(&SkyScene());
  g_sky->AttachTo(&SkyScene());
  SkyCamera().SetNear(kSkyCameraNear);
  SkyCamera().SetFar(kSkyCameraFar);
}

void UploadSkyBox(RenderDevice* device) {
  if (g_sky == nullptr) return;
  for (Texture* t : g_sky->sideTextures)
    if (t != nullptr) t->Upload(device);
  for (Texture* t : g_sky->layerTextures)
    if (t != nullptr) t->Upload(device);
}

void DrawSkyBox(RenderDevice* device, CameraNode* view, float time) {
  if (g_sky == nullptr || device == nullptr || view == nullptr) return;
  // A time of 500 becomes 5, which with a sway speed of 2 is an angle of 10 radians.
  g_sky->swayTime = time * 0.01f;
  CameraNode& camera = SkyCamera();
  camera.local = view->local;
  camera.position = Vec3(0.0f, 0.0f, 0.0f);
  camera.SetFov(view->zoom);
  SceneRoot& scene = SkyScene();
  // Depth is off while the sky draws. The flush has to come before it is switched back on, so that
  // sky polygons still waiting are drawn under this state.
  device->SetRenderState(kStateDepth, 0);
  scene.Update();
  scene.Prepare(&camera);
  scene.Render(device, &camera);
  device->FramePhase(kFrameFlush);
  device->SetRenderState(kStateDepth, 1);
}

void DestroySkyBox() {
  if (g_sky == nullptr) return;
  // Both nodes leave the static scene before the delete, or it would keep a pointer to a sky that
  // no longer exists.
  SkyCamera().Detach();
  g_sky->Detach();
  delete g_sky;
  g_sky = nullptr;
}

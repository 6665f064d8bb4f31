// Frames per second of a level-like scene at 640 x 480: through the renderer
// module (loaded by file name, driven through the device interface) and the
// same geometry drawn by a minimal direct OpenGL loop in the same process.
// The ratio of the two is the module's overhead.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/mesh.h"
#include "engine/render_device.h"
#include "engine/scene/light_node.h"
#include "engine/texture.h"
#include "engine/textured_quad.h"
#include "host/module.h"

namespace {

constexpr int kMaterials = 50;
constexpr int kQuadsPerMaterial = 200;  // 400 triangles each: 20 000 in all
constexpr int kTranslucentFaces = 200;
constexpr int kTextQuads = 100;
constexpr int kTextureSide = 64;

struct Tri {
  float p[3][3];
  float uv[3][2];
};

// The opaque walls: material m's quads on a patch of the view at depth 40..90.
std::vector<Tri> WallTriangles(int m) {
  std::vector<Tri> out;
  const float depth = 40.0f + m;
  const float x0 = -30.0f + (m % 10) * 6.0f, y0 = -20.0f + (m / 10) * 8.0f;
  for (int q = 0; q < kQuadsPerMaterial; ++q) {
    const float x = x0 + (q % 20) * 0.3f, y = y0 + (q / 20) * 0.8f;
    const float a[3] = {x, y + 0.8f, depth}, b[3] = {x + 0.3f, y + 0.8f, depth},
                c[3] = {x + 0.3f, y, depth}, d[3] = {x, y, depth};
    Tri t1{}, t2{};
    std::memcpy(t1.p[0], a, 12), std::memcpy(t1.p[1], b, 12), std::memcpy(t1.p[2], c, 12);
    std::memcpy(t2.p[0], a, 12), std::memcpy(t2.p[1], c, 12), std::memcpy(t2.p[2], d, 12);
    const float uva[3][2] = {{0, 0}, {1, 0}, {1, 1}}, uvb[3][2] = {{0, 0}, {1, 1}, {0, 1}};
    std::memcpy(t1.uv, uva, sizeof uva);
    std::memcpy(t2.uv, uvb, sizeof uvb);
    out.push_back(t1);
    out.push_back(t2);
  }
  return out;
}

std::vector<Tri> TranslucentTriangles() {
  std::vector<Tri> out;
  for (int i = 0; i < kTranslucentFaces; ++i) {
    const float x = -20.0f + (i % 20) * 2.0f, y = -10.0f + (i / 20) * 2.0f, z = 20.0f + (i % 7);
    Tri t{};
    const float p[3][3] = {{x, y + 1.5f, z}, {x + 1.5f, y, z}, {x, y, z}};
    std::memcpy(t.p, p, sizeof p);
    out.push_back(t);
  }
  return out;
}

std::vector<std::uint16_t> TexturePixels(int seed) {
  std::vector<std::uint16_t> px(kTextureSide * kTextureSide);
  for (int i = 0; i < kTextureSide * kTextureSide; ++i)
    px[i] = static_cast<std::uint16_t>((i * 37 + seed * 1013) ^ (i >> 3));
  return px;
}

// ---- Through the module -----------------------------------------------------------

struct ModuleScene {
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::unique_ptr<Material> glass, font;
  std::unique_ptr<Texture> fontTexture;
  std::unique_ptr<Mesh> translucent;
  std::unique_ptr<TexturedQuad> quad;
  LightNode lights[2];
};

std::unique_ptr<Mesh> MeshOf(const std::vector<Tri>& tris, Material* m) {
  auto mesh = std::make_unique<Mesh>(static_cast<std::int32_t>(tris.size() * 3),
                                     static_cast<std::int32_t>(tris.size()));
  for (std::size_t f = 0; f < tris.size(); ++f) {
    Face& face = mesh->faces[f];
    for (int k = 0; k < 3; ++k) {
      MeshVertex& v = mesh->vertices[f * 3 + k];
      v.position = Vec3(tris[f].p[k][0], tris[f].p[k][1], tris[f].p[k][2]);
      v.r = v.g = v.b = 0.1f;
      v.a = 1.0f;
      face.vertices[k] = &v;
      face.uv0[k] = Vec2(tris[f].uv[k][0], tris[f].uv[k][1]);
      face.uv1[k] = Vec2(0, 0);
    }
    face.material = m;
  }
  mesh->ComputeNormals();
  // The walls face the camera at the origin (normal towards -Z).
  for (std::int32_t f = 0; f < mesh->faceCount; ++f) mesh->faces[f].normal = Vec3(0, 0, -1);
  return mesh;
}

Matrix4 IdentityMatrix() {
  Matrix4 m;
  for (int i = 0; i < 16; ++i) m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return m;
}

void BM_SceneThroughModule(benchmark::State& state) {
  host::Module* module = host::LoadModule("renderer-gl.so");
  if (!module) {
    state.SkipWithError("renderer-gl.so not found");
    return;
  }
  auto getDevices = reinterpret_cast<GetIDevicesFunc>(host::ModuleExport(module, "GetIDevices"));
  RenderDevice** block = getDevices ? getDevices(11) : nullptr;
  RenderDevice* device = block ? block[0] : nullptr;
  if (!device || !device->Open(640, 480)) {
    state.SkipWithError("no device");
    host::FreeModule(module);
    return;
  }
  {
    ModuleScene scene;
    for (int m = 0; m < kMaterials; ++m) {
      Texture* t = Texture::Blank("wall", kTextureSide, kTextureSide, IMG_RGB565, kTexBilinear);
      const auto px = TexturePixels(m);
      std::memcpy(t->pixels, px.data(), px.size() * 2);
      t->Upload(device);
      scene.textures.emplace_back(t);
      auto mat = std::make_unique<Material>();
      mat->texture = t;
      mat->colour[0] = 0.4f + 0.01f * m;
      scene.meshes.push_back(MeshOf(WallTriangles(m), mat.get()));
      scene.materials.push_back(std::move(mat));
    }
    scene.glass = std::make_unique<Material>();
    scene.glass->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    scene.glass->SetTransparency(1);
    scene.glass->alpha = 0.5f;
    scene.translucent = MeshOf(TranslucentTriangles(), scene.glass.get());
    scene.fontTexture.reset(Texture::Blank("font", 256, 256, IMG_ARGB4444, kTexBilinear));
    std::memset(scene.fontTexture->pixels, 0xFF, 256 * 256 * 2);
    scene.fontTexture->Upload(device);
    scene.font = std::make_unique<Material>();
    scene.font->texture = scene.fontTexture.get();
    scene.font->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    scene.quad = std::make_unique<TexturedQuad>(scene.font.get());
    for (RenderVertex* v : {&scene.quad->topLeft, &scene.quad->bottomRight}) {
      v->r = v->g = v->b = v->a = 1.0f;
      v->position.z = 2.0f;
    }
    scene.lights[0].world = IdentityMatrix();
    scene.lights[0].world.m[14] = 30.0f;
    scene.lights[1].world = IdentityMatrix();
    scene.lights[1].world.m[12] = 20.0f;
    const Matrix4 identity = IdentityMatrix();
    const float clear[3] = {0.05f, 0.05f, 0.05f};
    for (auto _ : state) {
      device->FramePhase(kFrameBegin);
      device->SetClearColour(clear);
      device->Clear(kClearAll);
      device->SetViewMatrix(&identity);
      device->SetPerspective(1.0f, 1.0f, 1.0f, 1000.0f);
      device->ambient[0] = device->ambient[1] = device->ambient[2] = 0.2f;
      device->SetWorldMatrix(&identity);
      device->ClearLights();
      for (const LightNode& l : scene.lights) device->AddLight(&l);
      for (const auto& mesh : scene.meshes) device->DrawMesh(mesh.get());
      device->DrawMesh(scene.translucent.get());
      device->FramePhase(kFrameFlush);
      device->SetRenderState(kStateScreenSpace, 0);
      for (int i = 0; i < kTextQuads; ++i) {
        const float x = (i % 20) * 30.0f, y = 400.0f + (i / 20) * 14.0f;
        scene.quad->topLeft.position.x = x;
        scene.quad->topLeft.position.y = y;
        scene.quad->bottomRight.position.x = x + 12.0f;
        scene.quad->bottomRight.position.y = y + 12.0f;
        scene.quad->bottomRight.uv0 = Vec2(0.05f, 0.05f);
        device->DrawQuad(scene.quad.get());
      }
      device->SetRenderState(kStateScreenSpace, kCapScreenSpace);
      device->FramePhase(kFrameEnd);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["polygonsOut"] = device->polygonsOut;
    device->textureManager->ReleaseAll();
  }
  device->Close();
  host::FreeModule(module);
}

// ---- A minimal direct OpenGL loop -------------------------------------------------

struct DirectVertex {
  float x, y, z;
  float r, g, b, a;
  float u, v;
};

void BM_SceneDirectGl(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("direct", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError("no context");
    if (window) SDL_DestroyWindow(window);
    return;
  }
  SDL_GL_SetSwapInterval(0);
  // Static arrays: colours lit once, as a level's baked light would be.
  std::vector<std::vector<DirectVertex>> walls(kMaterials);
  std::vector<GLuint> textures(kMaterials);
  glGenTextures(kMaterials, textures.data());
  for (int m = 0; m < kMaterials; ++m) {
    for (const Tri& t : WallTriangles(m))
      for (int k = 0; k < 3; ++k)
        walls[m].push_back(
            {t.p[k][0], t.p[k][1], t.p[k][2], 0.6f, 0.5f, 0.5f, 1.0f, t.uv[k][0], t.uv[k][1]});
    const auto px = TexturePixels(m);
    glBindTexture(GL_TEXTURE_2D, textures[m]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSide, kTextureSide, 0, GL_RGB,
                 GL_UNSIGNED_SHORT_5_6_5, px.data());
  }
  std::vector<DirectVertex> glass;
  for (const Tri& t : TranslucentTriangles())
    for (int k = 0; k < 3; ++k)
      glass.push_back({t.p[k][0], t.p[k][1], t.p[k][2], 0.5f, 0.5f, 0.6f, 0.5f, 0, 0});
  std::vector<DirectVertex> text;
  for (int i = 0; i < kTextQuads; ++i) {
    const float x = (i % 20) * 30.0f, y = 400.0f + (i / 20) * 14.0f;
    const DirectVertex q[4] = {{x, y, 0, 1, 1, 1, 1, 0, 0},
                               {x + 12, y, 0, 1, 1, 1, 1, 0.05f, 0},
                               {x + 12, y + 12, 0, 1, 1, 1, 1, 0.05f, 0.05f},
                               {x, y + 12, 0, 1, 1, 1, 1, 0, 0.05f}};
    text.insert(text.end(), q, q + 4);
  }
  GLuint fontTexture = 0;
  glGenTextures(1, &fontTexture);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  std::vector<std::uint16_t> white(256 * 256, 0xFFFF);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV,
               white.data());

  auto draw = [](const std::vector<DirectVertex>& v, GLenum mode) {
    glVertexPointer(3, GL_FLOAT, sizeof(DirectVertex), &v[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(DirectVertex), &v[0].r);
    glTexCoordPointer(2, GL_FLOAT, sizeof(DirectVertex), &v[0].u);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
  };
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  for (auto _ : state) {
    glClearColor(0.05f, 0.05f, 0.05f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0 * 640 / 480, 1.0 * 640 / 480, -1, 1, 1, 1000);
    glScalef(1, 1, -1);  // left-handed camera: Z forward
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    for (int m = 0; m < kMaterials; ++m) {
      glBindTexture(GL_TEXTURE_2D, textures[m]);
      draw(walls[m], GL_TRIANGLES);
    }
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw(glass, GL_TRIANGLES);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 480, 0, -1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    draw(text, GL_QUADS);
    SDL_GL_SwapWindow(window);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  glDeleteTextures(kMaterials, textures.data());
  glDeleteTextures(1, &fontTexture);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

BENCHMARK(BM_SceneThroughModule)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneDirectGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

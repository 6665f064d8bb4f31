// Frames per second of a level-like scene at 640 x 480: through the renderer
// module (loaded by file name, driven through the device interface) and the
// same image drawn by a direct OpenGL loop in the same process: the same
// meshes, lit once with the engine's light formula, translucent faces sorted
// farthest first and blended, the depth mask restored before each clear.
// The direct loop compares one frame with the module's pixel by pixel and
// reports the module's frame rate as a share of its own (moduleShare).
// Runs headless (SDL_VIDEODRIVER=offscreen) or in a real window.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "platform/image.h"

namespace {

// Draws one static scene in two ways and compares their speed and their pixels. The helpers that
// make triangles, texels, meshes and lights serve both ways, so a change in them reaches both
// images; materials, text quads and camera are set up separately in each benchmark and must be
// kept equal by hand. The module's benchmark leaves its last frame and its frame rate in two
// globals. The direct loop reads them afterwards, which is why the module has to run first for the
// comparison to take place.
constexpr int kMaterials = 50;
constexpr int kQuadsPerMaterial = 200;  // 400 triangles each: 20 000 in all
constexpr int kTranslucentFaces = 200;
constexpr int kTextQuads = 100;
constexpr int kTextureSide = 64;

// One triangle with its own three corners, positions and texture coordinates; nothing is shared
// between neighbours.
struct Tri {
  float p[3][3];
  float uv[3][2];
};

// The opaque walls: material m's quads on a patch of the view at depth 40..90.
std::vector<Tri> WallTriangles(int m) {
  std::vector<Tri> out;
  const float depth = 40.0f + m;
  // The 50 patches form a grid of 10 by 5. A patch is 20 quads of 0.3 wide and 10 rows of 0.8
  // high, thus 6 by 8, so neighbours meet edge to edge. Material 37 starts at x 12, y 4, at depth
  // 77.
  const float x0 = -30.0f + (m % 10) * 6.0f, y0 = -20.0f + (m / 10) * 8.0f;
  for (int q = 0; q < kQuadsPerMaterial; ++q) {
    const float x = x0 + (q % 20) * 0.3f, y = y0 + (q / 20) * 0.8f;
    const float a[3] = {x, y + 0.8f, depth}, b[3] = {x + 0.3f, y + 0.8f, depth},
                c[3] = {x + 0.3f, y, depth}, d[3] = {x, y, depth};
    // Both triangles contain the diagonal from a to c, and the texture spans the quad once, with
    // (0, 0) at a and (1, 1) at c.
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

// Lays the faces out in 10 rows of 20, at depths 20 to 26, in front of the nearest wall at 40.
// Depth cycles with i % 7, so the faces are not made in depth order and drawing them farthest
// first takes a real sort.
std::vector<Tri> TranslucentTriangles() {
  std::vector<Tri> out;
  for (int i = 0; i < kTranslucentFaces; ++i) {
    const float x = -20.0f + (i % 20) * 2.0f, y = -10.0f + (i / 20) * 2.0f, z = 20.0f + (i % 7);
    // Zeroed, so the texture coordinates, which are not set here, are all 0.
    Tri t{};
    const float p[3][3] = {{x, y + 1.5f, z}, {x + 1.5f, y, z}, {x, y, z}};
    std::memcpy(t.p, p, sizeof p);
    out.push_back(t);
  }
  return out;
}

// The module's last frame (BGR, top row first) and frame rate, for the
// direct loop's comparison.
std::vector<std::uint8_t> g_moduleFrame;
// Stays 0 until the module's benchmark has run; the direct loop then leaves the moduleShare
// counter out.
double g_moduleFps = 0;

// Used as the device's ambient light and in LitVertices, so both images start from the same base
// light.
constexpr float kAmbient = 0.2f;

// Never returns less than a nanosecond, because the callers divide by the result.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::max(1e-9,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Makes a repeatable RGB565 pattern that differs by seed. For texel 100 of seed 2 it is (3700 +
// 2026) ^ 12 = 5714; larger values keep their low 16 bits.
std::vector<std::uint16_t> TexturePixels(int seed) {
  std::vector<std::uint16_t> px(kTextureSide * kTextureSide);
  for (int i = 0; i < kTextureSide * kTextureSide; ++i)
    px[i] = static_cast<std::uint16_t>((i * 37 + seed * 1013) ^ (i >> 3));
  return px;
}

// ---- Through the module -----------------------------------------------------------

struct ModuleScene {
  // Members are destroyed in reverse order, so these meshes go before the materials their faces
  // point to, and those materials before the textures they use.
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::unique_ptr<Material> glass, font;
  std::unique_ptr<Texture> fontTexture;
  std::unique_ptr<Mesh> translucent;
  std::unique_ptr<TexturedQuad> quad;
  LightNode lights[2];
};

// Gives triangle f the vertices 3f to 3f + 2, so 400 wall triangles need 1200 vertices. The faces
// hold plain pointers to the material, which has to stay alive for as long as the mesh is drawn.
std::unique_ptr<Mesh> MeshOf(const std::vector<Tri>& tris, Material* m) {
  auto mesh = std::make_unique<Mesh>(static_cast<std::int32_t>(tris.size() * 3),
                                     static_cast<std::int32_t>(tris.size()));
  for (std::size_t f = 0; f < tris.size(); ++f) {
    Face& face = mesh->faces[f];
    for (int k = 0; k < 3; ++k) {
      MeshVertex& v = mesh->vertices[f * 3 + k];
      v.position = Vec3(tris[f].p[k][0], tris[f].p[k][1], tris[f].p[k][2]);
      // A base colour that LitVertices adds to the lit material colour, so a vertex never gets
      // darker than this.
      v.r = v.g = v.b = 0.1f;
      v.a = 1.0f;
      face.vertices[k] = &v;
      face.uv0[k] = Vec2(tris[f].uv[k][0], tris[f].uv[k][1]);
      face.uv1[k] = Vec2(0, 0);
    }
    face.material = m;
  }
  // Runs once all positions and face pointers are in place. The loop below then replaces the
  // normals of the faces, while LitVertices reads those of the vertices.
  mesh->ComputeNormals();
  // The walls face the camera at the origin (normal towards -Z).
  for (std::int32_t f = 0; f < mesh->faceCount; ++f) mesh->faces[f].normal = Vec3(0, 0, -1);
  return mesh;
}

// In a flat array of 16 the diagonal is at 0, 5, 10 and 15, the multiples of 5.
Matrix4 IdentityMatrix() {
  Matrix4 m;
  for (int i = 0; i < 16; ++i) m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return m;
}

// The scene's two lights, placed as the module's run places them.
void PlaceLights(LightNode (&lights)[2]) {
  // Element 14 moves the first light to z 30, between the translucent faces and the walls; element
  // 12 moves the second to x 20, level with the camera.
  lights[0].world = IdentityMatrix();
  lights[0].world.m[14] = 30.0f;
  lights[1].world = IdentityMatrix();
  lights[1].world.m[12] = 20.0f;
}

// Builds the scene with the engine's own types, draws it through the device interface and keeps
// the last frame for the direct loop. The benchmark library may enter this function several times
// to settle the iteration count, so loading, scene and release are complete within one call.
void BM_SceneThroughModule(benchmark::State& state) {
  host::Module* module = host::LoadModule("renderer-gl.so");
  if (!module) {
    state.SkipWithError("renderer-gl.so not found");
    return;
  }
  // A missing export or an empty block ends as a null device, so the single check below covers
  // these cases as well as a failed Open.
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
      // Copies 64 * 64 texels of 2 bytes, 8192 in all. The texels must be in place before Upload
      // hands them to the device.
      std::memcpy(t->pixels, px.data(), px.size() * 2);
      t->Upload(device);
      scene.textures.emplace_back(t);
      auto mat = std::make_unique<Material>();
      mat->texture = t;
      // Red runs from 0.4 to 0.89 over the materials. The direct loop repeats this formula, and
      // the images match only while both agree.
      mat->colour[0] = 0.4f + 0.01f * m;
      // The faces keep the material's address. Moving the unique_ptr into the scene afterwards
      // does not move the material, so the address stays valid.
      scene.meshes.push_back(MeshOf(WallTriangles(m), mat.get()));
      scene.materials.push_back(std::move(mat));
    }
    scene.glass = std::make_unique<Material>();
    scene.glass->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    scene.glass->SetTransparency(1);
    scene.glass->alpha = 0.5f;
    scene.translucent = MeshOf(TranslucentTriangles(), scene.glass.get());
    scene.fontTexture.reset(Texture::Blank("font", 256, 256, IMG_ARGB4444, kTexBilinear));
    // All bits set is opaque white in ARGB4444, which the direct loop matches with a white BGRA
    // texture.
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
    PlaceLights(scene.lights);
    const Matrix4 identity = IdentityMatrix();
    const float clear[3] = {0.05f, 0.05f, 0.05f};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      device->FramePhase(kFrameBegin);
      device->SetClearColour(clear);
      device->Clear(kClearAll);
      device->SetViewMatrix(&identity);
      device->SetPerspective(1.0f, 1.0f, 1.0f, 1000.0f);
      device->ambient[0] = device->ambient[1] = device->ambient[2] = kAmbient;
      device->SetWorldMatrix(&identity);
      // Lights are cleared and added again in each frame, so a frame is lit by these two and not
      // by a growing list.
      device->ClearLights();
      for (const LightNode& l : scene.lights) device->AddLight(&l);
      for (const auto& mesh : scene.meshes) device->DrawMesh(mesh.get());
      device->DrawMesh(scene.translucent.get());
      // Comes after the meshes and before the text, as the direct loop also finishes its blended
      // faces before it draws text.
      device->FramePhase(kFrameFlush);
      device->SetRenderState(kStateScreenSpace, 0);
      for (int i = 0; i < kTextQuads; ++i) {
        // Five rows of 20 quads, 30 apart across and 14 down: quad 57 is in column 17 of row 2, at
        // (510, 428).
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
    // Taken before the frame is grabbed, so that reading the pixels back does not lower the rate.
    g_moduleFps = static_cast<double>(state.iterations()) / SecondsSince(start);
    if (Image* frame = device->GrabFrame(3)) {
      // Copies the pixels out, because the frame is released straight after and the direct loop
      // needs them once this device is closed.
      g_moduleFrame.assign(frame->pixels, frame->pixels + std::size_t(frame->pitch) * 480);
      // Rows of another length would shift the pixels against each other. An empty frame makes
      // CompareFrames return without comparing.
      if (frame->pitch != 640 * 3) g_moduleFrame.clear();
      device->ReleaseFrame();
    }
    // Device textures are released while the device is open and the scene still exists. The scene
    // then ends with its block, the device closes, and the module that holds the device's code is
    // freed last.
    device->textureManager->ReleaseAll();
  }
  device->Close();
  host::FreeModule(module);
}

// ---- The direct OpenGL loop ------------------------------------------------------

struct DirectVertex {
  // Nine floats in a row, 36 bytes. The draw lambda passes this size as the stride, and the brace
  // initialisers below depend on the order of the fields.
  float x, y, z;
  float r, g, b, a;
  float u, v;
};

// A mesh's faces as lit vertices: the engine's formula (ambient plus each
// light's Illuminate at the vertex), min(1, vertex colour + material colour x
// light), alpha as the material's transparency mode gives it.
std::vector<DirectVertex> LitVertices(const Mesh& mesh, const Material& m,
                                      const LightNode (&lights)[2]) {
  std::vector<DirectVertex> out;
  for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face& face = mesh.faces[f];
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = *face.vertices[k];
      Vec3 light(kAmbient, kAmbient, kAmbient);
      // Light adds up from the ambient value. With ambient alone, a red of 0.4 gives 0.1 + 0.4 *
      // 0.2 = 0.18.
      for (const LightNode& l : lights) {
        Vec3 add(0, 0, 0);
        l.Illuminate(v.position, v.normal, add);
        light = Vec3(light.x + add.x, light.y + add.y, light.z + add.z);
      }
      const float alpha = m.transparency == 1 ? m.alpha : 1.0f;
      out.push_back(
          {v.position.x, v.position.y, v.position.z, std::min(1.0f, v.r + m.colour[0] * light.x),
           std::min(1.0f, v.g + m.colour[1] * light.y), std::min(1.0f, v.b + m.colour[2] * light.z),
           alpha, face.uv0[k].u, face.uv0[k].v});
    }
  }
  return out;
}

// RGB565 texels widened to BGRA8 by bit replication, as the module uploads them.
std::vector<std::uint8_t> Bgra8Of565(const std::vector<std::uint16_t>& px) {
  std::vector<std::uint8_t> out(px.size() * 4);
  for (std::size_t i = 0; i < px.size(); ++i) {
    // Repeating the top bits in the freed low bits maps the full range onto 0 to 255: 31 becomes
    // 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    const unsigned w = px[i], r = w >> 11, g = (w >> 5) & 63, b = w & 31;
    out[i * 4 + 0] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
    out[i * 4 + 1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
    out[i * 4 + 2] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
    out[i * 4 + 3] = 255;
  }
  return out;
}

// Needs a current GL context and leaves the new texture bound. The caller deletes it.
GLuint MakeTexture(int side, const std::uint8_t* bgra) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
  // There is one level and no mipmaps. The default minifying filter expects mipmaps, and without
  // these settings the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

// The largest channel difference still taken for rounding: a worst of 2 passes, 3 ends in an
// error.
constexpr int kRoundingLevels = 2;

// Pixels of two BGR frames that differ, and by how much at most.
void CompareFrames(benchmark::State& state, const std::vector<std::uint8_t>& direct) {
  if (g_moduleFrame.size() != direct.size()) return;  // the module did not run
  int differing = 0, worst = 0;
  for (std::size_t i = 0; i < direct.size(); i += 3) {
    int d = 0;
    // A pixel counts once, by its worst channel: (10, 20, 30) against (11, 20, 28) gives 2.
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(direct[i + c] - g_moduleFrame[i + c]));
    if (d) ++differing;
    worst = std::max(worst, d);
  }
  state.counters["differingPixels"] = differing;
  state.counters["worstDifference"] = worst;
  // Rounding may move a channel by a level; anything more is another image.
  if (worst > kRoundingLevels) state.SkipWithError("the direct loop draws another image");
}

// Lights the scene once on the CPU, then times drawing it with fixed-function OpenGL in a window
// of its own. After the timed loop it draws one more frame, reads it back and compares it with the
// module's.
void BM_SceneDirectGl(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  // SDL applies these attributes when the window and context are made, so they must be set first.
  // The compatibility profile is needed for the matrix stack, client arrays and quads used below.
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
  // Turns off waiting for the display's refresh, which would otherwise cap the frame rate.
  SDL_GL_SetSwapInterval(0);
  // The module's meshes and materials, lit once: the scene is static.
  LightNode lights[2];
  PlaceLights(lights);
  std::vector<std::vector<DirectVertex>> walls(kMaterials);
  std::vector<GLuint> textures(kMaterials);
  for (int m = 0; m < kMaterials; ++m) {
    Material mat;
    mat.colour[0] = 0.4f + 0.01f * m;
    const auto mesh = MeshOf(WallTriangles(m), &mat);
    // The positions and lit colours are copied out, so the mesh and its material may end with this
    // pass of the loop.
    walls[m] = LitVertices(*mesh, mat, lights);
    textures[m] = MakeTexture(kTextureSide, Bgra8Of565(TexturePixels(m)).data());
  }
  Material glassMaterial;
  glassMaterial.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  glassMaterial.SetTransparency(1);
  glassMaterial.alpha = 0.5f;
  const std::vector<DirectVertex> glass =
      LitVertices(*MeshOf(TranslucentTriangles(), &glassMaterial), glassMaterial, lights);
  std::vector<DirectVertex> text;
  for (int i = 0; i < kTextQuads; ++i) {
    const float x = (i % 20) * 30.0f, y = 400.0f + (i / 20) * 14.0f;
    // GL_QUADS takes the corners in order around the edge. The module's quad gives just two
    // corners, so the other two are written out here.
    const DirectVertex q[4] = {{x, y, 0, 1, 1, 1, 1, 0, 0},
                               {x + 12, y, 0, 1, 1, 1, 1, 0.05f, 0},
                               {x + 12, y + 12, 0, 1, 1, 1, 1, 0.05f, 0.05f},
                               {x, y + 12, 0, 1, 1, 1, 1, 0, 0.05f}};
    text.insert(text.end(), q, q + 4);
  }
  const std::vector<std::uint8_t> white(256 * 256 * 4, 0xFF);
  const GLuint fontTexture = MakeTexture(256, white.data());

  auto draw = [](const DirectVertex* v, std::size_t count, GLenum mode) {
    // The arrays are read from the program's own memory during glDrawArrays, so v has to stay
    // valid until that call returns.
    glVertexPointer(3, GL_FLOAT, sizeof(DirectVertex), &v[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(DirectVertex), &v[0].r);
    glTexCoordPointer(2, GL_FLOAT, sizeof(DirectVertex), &v[0].u);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
  };
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDepthFunc(GL_LEQUAL);
  // Allocated once and reused, so the timed frame sorts without allocating these buffers again.
  std::vector<std::size_t> order(glass.size() / 3);
  std::vector<DirectVertex> sorted(glass.size());
  auto frame = [&] {
    glDepthMask(GL_TRUE);
    glClearColor(0.05f, 0.05f, 0.05f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // At depth 40 the view reaches 40 up and about 53 sideways, so the patches, within 20 and 30,
    // are all inside it.
    glFrustum(-1.0 * 640 / 480, 1.0 * 640 / 480, -1, 1, 1, 1000);
    glScalef(1, 1, -1);  // left-handed camera: Z forward
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    for (int m = 0; m < kMaterials; ++m) {
      glBindTexture(GL_TEXTURE_2D, textures[m]);
      draw(walls[m].data(), walls[m].size(), GL_TRIANGLES);
    }
    // Translucent faces farthest first by their mean view depth, ties in order.
    for (std::size_t f = 0; f < order.size(); ++f) order[f] = f;
    auto depth = [&](std::size_t f) {
      // The sum orders faces just as the mean would, without the division. The view matrix is
      // identity, so z is already the view depth.
      return glass[f * 3].z + glass[f * 3 + 1].z + glass[f * 3 + 2].z;
    };
    // The indices are reset to 0, 1, 2 and so on before the sort, so ties fall the same way in
    // each frame, whatever the last one left.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    for (std::size_t f = 0; f < order.size(); ++f)
      std::copy_n(&glass[order[f] * 3], 3, &sorted[f * 3]);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended faces are still tested against the walls but write no depth, so one cannot hide
    // another.
    glDepthMask(GL_FALSE);
    draw(sorted.data(), sorted.size(), GL_TRIANGLES);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with y growing downwards, as the text positions expect. Blending stays
    // on from the translucent faces, and the depth test is off so the text lies on top.
    glOrtho(0, 640, 480, 0, -1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    draw(text.data(), text.size(), GL_QUADS);
  };
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    frame();
    SDL_GL_SwapWindow(window);
  }
  const double fps = static_cast<double>(state.iterations()) / SecondsSince(start);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // With 300 frames a second through the module and 400 here, the share is 0.75.
  if (g_moduleFps > 0) state.counters["moduleShare"] = g_moduleFps / fps;
  // One more frame, read before it is presented, against the module's.
  frame();
  std::vector<std::uint8_t> bottomUp(640 * 480 * 3), topDown(bottomUp.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 640, 480, GL_BGR, GL_UNSIGNED_BYTE, bottomUp.data());
  // OpenGL returns the bottom row first while the module's frame starts at the top, so row 0 is
  // copied from row 479.
  for (int y = 0; y < 480; ++y)
    std::copy_n(&bottomUp[std::size_t(479 - y) * 640 * 3], 640 * 3,
                &topDown[std::size_t(y) * 640 * 3]);
  CompareFrames(state, topDown);
  if (const char* file = std::getenv("RENDERER_SCENE_PPM")) {
    // Both frames side by side, for looking at.
    if (std::FILE* out = std::fopen(file, "wb")) {
      std::fprintf(out, "P6\n1280 480\n255\n");
      for (int y = 0; y < 480; ++y)
        for (int half = 0; half < 2; ++half) {
          // Without a module frame of the same size, the direct image fills both halves.
          const std::vector<std::uint8_t>& img =
              half == 0 || g_moduleFrame.size() != topDown.size() ? topDown : g_moduleFrame;
          for (int x = 0; x < 640; ++x) {
            const std::uint8_t* p = &img[(std::size_t(y) * 640 + x) * 3];
            // The frames are BGR and PPM wants RGB, so the first and third bytes change places.
            const std::uint8_t rgb[3] = {p[2], p[1], p[0]};
            std::fwrite(rgb, 1, 3, out);
          }
        }
      std::fclose(out);
    }
  }
  // Textures belong to the context and go while it is current; the context then goes before its
  // window.
  glDeleteTextures(kMaterials, textures.data());
  glDeleteTextures(1, &fontTexture);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

// The module is registered first so that its frame and rate exist when the direct loop runs. Both
// are measured in real time, since a frame may spend time waiting outside this thread.
BENCHMARK(BM_SceneThroughModule)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneDirectGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

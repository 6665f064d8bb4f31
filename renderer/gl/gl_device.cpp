/*
 * Adapts the engine's render device interface to the rendering core: calls are checked for null,
 * engine structures are turned into the core's own values and passed on. The current material is
 * only remembered as a pointer and is described to the core when something is drawn, so it must
 * stay alive until then. Vertices are handed over as references into the caller's memory. The
 * device owns the last grabbed image and copies the core's polygon counters into its own fields.
 */
#include "renderer/gl/gl_device.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/fog_block.h"
#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/math/render_vertex.h"
#include "engine/math/vec3.h"
#include "engine/mesh.h"
#include "engine/scene/light_node.h"
#include "engine/texture.h"
#include "engine/textured_quad.h"
#include "platform/image.h"
#include "renderer/gl/pixel_unpack.h"

namespace glr {

namespace {

// The window title: the product title, UTF-8.
constexpr const char* kWindowTitle = "Краскобой";

// The head of a render or mesh vertex as the core reads it.
VertexRef RefOf(const RenderVertex& v) {
  // The vertex is read as a run of floats from its first byte, so the layout of RenderVertex must
  // not change on its own. The result points into v and is good only as long as v is.
  const float* d = reinterpret_cast<const float*>(&v);
  return {d, reinterpret_cast<const float*>(&v.uv0), reinterpret_cast<const float*>(&v.uv1), -1};
}

bool IsDeviceFormat(std::int32_t format) {
  return format == 15 || format == 16 || format == 17 || format == 24 || format == 32;
}

}  // namespace

// ---- Texture manager ------------------------------------------------------------

void GlTextureManager::ReleaseAll() { device_.Core().ReleaseAllTextures(); }

// Device formats are kept and everything else, null included, becomes 32: format 16 stays 16,
// format 8 gives 32.
std::int32_t GlTextureManager::PreferredFormat(const Texture* texture) {
  if (texture && IsDeviceFormat(texture->format)) return texture->format;
  return 32;
}

std::int32_t GlTextureManager::Create(Texture* texture) {
  return texture && device_.Core().CreateTexture(SourceOf(texture)) ? 1 : 0;
}

void GlTextureManager::Release(Texture* texture) {
  // Only the address is used: the texture may already be on its way out.
  if (texture) device_.Core().ReleaseTexture(texture);
}

std::int32_t GlTextureManager::IsReady(Texture* texture) {
  return texture && device_.Core().TextureReady(SourceOf(texture)) ? 1 : 0;
}

// ---- Device ---------------------------------------------------------------------

GlDevice::GlDevice() : textures_(*this) {
  // textureManager points at a member of this same object, and that member refers back to the
  // device.
  caps = kCapScreenSpace;
  textureManager = &textures_;
}

GlDevice::~GlDevice() { Close(); }

std::int32_t GlDevice::Open(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  if (!core_.Open(width, height, kWindowTitle)) return 0;
  // The viewport starts as the whole window, set through SetViewport so that the public field and
  // the core agree.
  const std::int32_t rect[4] = {0, 0, width, height};
  SetViewport(rect);
  return 1;
}

// An explicit Close followed by destruction runs this twice, so each step has to bear a repeat.
void GlDevice::Close() {
  ReleaseFrame();
  core_.Close();
  material_ = nullptr;
}

Image* GlDevice::GrabFrame(std::int32_t mode) {
  if (mode != 3) return nullptr;
  // The previous image dies here, even if this grab then fails, so callers must not hold it across
  // calls. The new one also stays the device's property and must not be deleted by the caller.
  ReleaseFrame();
  std::vector<std::uint8_t> bgr;
  int w = 0, h = 0;
  if (!core_.GrabFrame(bgr, w, h)) return nullptr;
  Image* image = new (std::nothrow) Image(w, h, IMG_RGB888);
  if (!image) return nullptr;
  if (!image->pixels || image->Failed() || image->pitch < w * 3) {
    delete image;
    return nullptr;
  }
  // Rows are copied singly because the image's pitch may exceed the packed row: at width 639 a row
  // has 1917 bytes, while the pitch could be 1920.
  for (int y = 0; y < h; ++y)
    std::memcpy(image->pixels + static_cast<std::size_t>(y) * image->pitch,
                bgr.data() + static_cast<std::size_t>(y) * w * 3, static_cast<std::size_t>(w) * 3);
  grabbed_ = image;
  return image;
}

void GlDevice::ReleaseFrame() {
  delete grabbed_;
  grabbed_ = nullptr;
}

void GlDevice::SetClearColour(const float* rgb) {
  if (rgb) core_.SetClearColour(rgb[0], rgb[1], rgb[2]);
}

void GlDevice::Clear(std::uint32_t flags) { core_.Clear(flags); }

// Runs after FramePhase and DrawMesh only; what other draws add to the core's counters shows up
// here at the next of those calls.
void GlDevice::CopyCounters() {
  polygonsIn = core_.polygonsIn;
  polygonsOut = core_.polygonsOut;
}

void GlDevice::FramePhase(std::int32_t phase) {
  core_.FramePhase(phase);
  CopyCounters();
}

void GlDevice::SetRenderState(std::int32_t state, std::int32_t value) {
  core_.SetRenderState(state, value);
}

void GlDevice::SetFog(const FogBlock* fog) {
  // Null fog sends the defaults of FogInfo.
  FogInfo f;
  if (fog) {
    f.colour[0] = fog->r;
    f.colour[1] = fog->g;
    f.colour[2] = fog->b;
    f.enabled = fog->enabled != 0;
    f.start = fog->start;
    f.end = fog->end;
  }
  core_.SetFog(f);
}

void GlDevice::SetMaterial(const Material* material) { material_ = material; }

// The material is read afresh on each call, so changes made to it after SetMaterial still take
// effect.
void GlDevice::UseCurrentMaterial() { core_.SetMaterial(DescribeMaterial(material_)); }

void GlDevice::SetViewport(const std::int32_t* rect) {
  if (!rect) return;
  std::copy(rect, rect + 4, viewport);
  core_.SetViewport({rect[0], rect[1], rect[2], rect[3]});
}

void GlDevice::DrawMesh(const Mesh* mesh) {
  if (!mesh) return;
  // The ambient field is passed on before each mesh, so a caller's change to it applies from the
  // next DrawMesh.
  core_.SetAmbient({ambient[0], ambient[1], ambient[2]});
  core_.DrawMesh(*mesh, material_);
  CopyCounters();
}

void GlDevice::SetWorldMatrix(const Matrix4* world) {
  if (world) core_.View().SetWorld(FromFloats(world->m));
}

void GlDevice::SetViewMatrix(const Matrix4* cameraWorld) {
  if (cameraWorld) core_.View().SetCameraWorld(FromFloats(cameraWorld->m));
}

void GlDevice::SetPerspective(float zoom, float /*aspect: always 1*/, float nearZ, float farZ) {
  core_.View().SetPerspective(zoom, nearZ, farZ);
}

void GlDevice::SetOrtho(float left, float top, float right, float bottom, float nearZ, float farZ) {
  core_.View().SetOrtho(left, top, right, bottom, nearZ, farZ);
}

void GlDevice::Project(Vec3* out, const Vec3* in) {
  if (!out || !in) return;
  // The result is complete before out is written, so out and in may be the same vector.
  const P3 p = core_.View().Project({in->x, in->y, in->z});
  out->x = p.x;
  out->y = p.y;
  out->z = p.z;
}

void GlDevice::ClearLights() { core_.ClearLights(); }

void GlDevice::AddLight(const LightNode* light) {
  if (!light) return;
  Light l;
  // Elements 8 to 10 of the world matrix give the direction and 12 to 14 the position. Only values
  // are passed on, so moving the node later does not affect a light already added.
  const float* w = light->world.m;
  l.kind = light->kind;
  l.direction = {w[8], w[9], w[10]};
  l.position = {w[12], w[13], w[14]};
  l.intensity = light->intensity;
  l.intensityOverRange = light->intensityOverRange;
  l.colour = {light->colour[0], light->colour[1], light->colour[2]};
  core_.AddLight(l);
}

// Also applies the current material, which therefore reaches the core before the draw that takes
// these references. The returned array is reused by the next call, and its entries point into the
// caller's vertices.
const VertexRef* GlDevice::RefsFor(const RenderVertex* vertices, std::int32_t count) {
  UseCurrentMaterial();
  refs_.clear();
  for (std::int32_t i = 0; i < count; ++i) refs_.push_back(RefOf(vertices[i]));
  return refs_.data();
}

void GlDevice::DrawLines(const RenderVertex* vertices, std::int32_t count) {
  // One vertex makes no line; such a call returns without even applying the material.
  if (vertices && count >= 2) core_.DrawLines(RefsFor(vertices, count), count);
}

void GlDevice::DrawPolygon(const RenderVertex* vertices, std::int32_t count) {
  if (vertices && count >= 3) core_.DrawPolygon(RefsFor(vertices, count), count);
}

void GlDevice::Begin(std::int32_t primitive) { core_.Begin(primitive); }

void GlDevice::Vertex(const RenderVertex* vertex) {
  if (vertex) {
    const VertexRef r = RefOf(*vertex);
    core_.Vertex(&r);
    return;
  }
  // Null makes the material current before it is passed on, so a material set between Begin and
  // this call is the one described to the core.
  UseCurrentMaterial();
  core_.Vertex(nullptr);
}

void GlDevice::DrawQuad(const TexturedQuad* quad) {
  if (!quad) return;
  // The quad's own material wins over the device's; material_ itself is left unchanged for later
  // draws.
  const Surface s = core_.Resolve(DescribeMaterial(quad->material ? quad->material : material_));
  core_.DrawQuad(s, RefOf(quad->topLeft), RefOf(quad->bottomRight));
}

}  // namespace glr

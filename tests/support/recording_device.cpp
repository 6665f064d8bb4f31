/*
 * Turns each device operation into a DeviceCall in calls, then updates the state that later calls
 * such as Project and GrabFrame read. Matrices, vertices and material fields are copied into the
 * entry, so later changes by the caller don't alter the log; object holds only an address. Mesh,
 * polygon and quad draws pass their materials through NoteMaterialUse to the texture manager,
 * which moves textures between a live and a released set to spot use after release. Tests query
 * the log with Ops, Texts, Count and Last.
 */
#include "tests/support/recording_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/fog_block.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/texture.h"
#include "engine/textured_quad.h"
#include "platform/image.h"

// ---- DeviceCall -----------------------------------------------------------------

std::string DeviceCall::Text() const {
  // A Vertex entry lacks vertices only when the pointer was null, because otherwise Vertex stores
  // a copy.
  if (op == "Vertex" && vertices.empty()) return "Vertex(null)";
  std::string text = op + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    char number[32];
    // %g keeps six significant digits and drops trailing zeros: 640.0 prints as 640, 1234567 as
    // 1.23457e+06. Compare args when more precision matters.
    std::snprintf(number, sizeof number, "%s%g", i == 0 ? "" : ", ", args[i]);
    text += number;
  }
  return text + ")";
}

// ---- RecordingTextureManager --------------------------------------------------------

void RecordingTextureManager::ReleaseAll() {
  ++releaseAlls;
  // Everything live becomes released, so a later use of it counts in releasedUses. The releases
  // counter stays as it was.
  released.insert(live.begin(), live.end());
  live.clear();
}

std::int32_t RecordingTextureManager::PreferredFormat(const Texture* texture) {
  // A format set by the test wins, even for a null texture. Otherwise only the five listed values
  // pass: 24 stays 24, while 20 or a null texture gives 32.
  if (preferredFormat != 0) return preferredFormat;
  switch (texture != nullptr ? texture->format : 0) {
    case 15:
    case 16:
    case 17:
    case 24:
    case 32:
      return texture->format;
    default:
      return 32;
  }
}

std::int32_t RecordingTextureManager::Create(Texture* texture) {
  ++creates;
  // A failed attempt is counted but leaves both sets alone, so a released texture stays released.
  if (createResult == 0 || texture == nullptr) return 0;
  released.erase(texture);
  live.insert(texture);
  return createResult;
}

void RecordingTextureManager::Release(Texture* texture) {
  ++releases;
  // Only a live texture moves to released. Releasing null, or the same texture twice, still adds
  // to releases.
  if (live.erase(texture) != 0) released.insert(texture);
}

std::int32_t RecordingTextureManager::IsReady(Texture* texture) {
  ++readyChecks;
  // Asking about a released texture is itself a use of it.
  NoteUse(texture);
  return IsOnDevice(texture) ? 1 : 0;
}

void RecordingTextureManager::NoteUse(const Texture* texture) {
  if (texture != nullptr && released.count(texture) != 0) ++releasedUses;
}

// ---- RecordingDevice --------------------------------------------------------------

RecordingDevice::RecordingDevice() {
  viewport[2] = 640;
  viewport[3] = 480;
  caps = kCapScreenSpace;
  // The inherited pointer aims at our own member, so code that goes through textureManager reaches
  // these counters.
  textureManager = &textures;
  world.SetIdentity();
  view.SetIdentity();
}

// Defined here, where Image is complete, because the unique_ptr has to delete one.
RecordingDevice::~RecordingDevice() = default;

// The returned reference points into calls and is good only until the next Record or ClearCalls,
// so callers fill in the copies before anything else is recorded.
DeviceCall& RecordingDevice::Record(std::string op, std::initializer_list<double> args,
                                    const void* object) {
  DeviceCall& call = calls.emplace_back();
  call.op = std::move(op);
  call.args = args;
  call.object = object;
  return call;
}

void RecordingDevice::NoteMaterialUse(const Material* m) {
  if (m == nullptr) return;
  textures.NoteUse(m->texture);
  textures.NoteUse(m->texture2);
}

std::int32_t RecordingDevice::Open(std::int32_t width, std::int32_t height) {
  Record("Open", {double(width), double(height)});
  viewport[0] = viewport[1] = 0;
  viewport[2] = width;
  viewport[3] = height;
  return 1;
}

void RecordingDevice::Close() { Record("Close"); }

Image* RecordingDevice::GrabFrame(std::int32_t mode) {
  Record("GrabFrame", {double(mode)});
  // The image has the current viewport's width and height. The device owns it: the next GrabFrame
  // or ReleaseFrame destroys it, and the caller's pointer with it.
  frame_ = std::make_unique<Image>(viewport[2], viewport[3], IMG_RGB888);
  return frame_.get();
}

void RecordingDevice::ReleaseFrame() {
  Record("ReleaseFrame");
  frame_.reset();
}

void RecordingDevice::SetClearColour(const float* rgb) {
  // Logged without arguments, null stays distinct from black, which reads 0, 0, 0.
  if (rgb == nullptr) {
    Record("SetClearColour");
    return;
  }
  Record("SetClearColour", {rgb[0], rgb[1], rgb[2]});
}

void RecordingDevice::Clear(std::uint32_t flags) { Record("Clear", {double(flags)}); }

void RecordingDevice::FramePhase(std::int32_t phase) {
  Record("FramePhase", {double(phase)});
  // The counters cover one frame: DrawMesh adds to them until the next begin.
  if (phase == kFrameBegin) polygonsIn = polygonsOut = 0;
  if (phase == kFrameEnd && onFrameEnd) onFrameEnd();
}

void RecordingDevice::SetRenderState(std::int32_t state, std::int32_t value) {
  Record("SetRenderState", {double(state), double(value)});
  // The value is inverted: 0 turns screenSpace on, anything else turns it off. Other states are
  // only logged.
  if (state == kStateScreenSpace) screenSpace = value == 0;
}

void RecordingDevice::SetFog(const FogBlock* fog) {
  if (fog == nullptr) {
    Record("SetFog");
    return;
  }
  Record("SetFog", {fog->r, fog->g, fog->b, double(fog->enabled), fog->start, fog->end,
                    fog->density},
         fog);
}

void RecordingDevice::SetMaterial(const Material* m) {
  DeviceCall& call = Record("SetMaterial", {}, m);
  // DrawPolygon reads this pointer later, so the material must stay alive until another one, or
  // null, is set.
  material = m;
  if (m == nullptr) return;
  MaterialSnapshot& s = call.material;
  s.shading = m->shading;
  s.transparency = m->transparency;
  s.sourceBlend = m->sourceBlend;
  s.destBlend = m->destBlend;
  s.name = m->name.Empty() ? "" : m->name.Get();
  s.texture = m->texture;
  s.texture2 = m->texture2;
  s.stageCount = m->stageCount;
  std::copy(m->colour, m->colour + 3, s.colour);
  s.alpha = m->alpha;
  std::copy(m->colour2, m->colour2 + 3, s.colour2);
  s.flags = m->flags;
  // Setting is a use in itself and each DrawPolygon is another: one released texture, set once and
  // drawn twice, makes releasedUses 3.
  NoteMaterialUse(m);
}

void RecordingDevice::SetViewport(const std::int32_t* rect) {
  if (rect == nullptr) {
    Record("SetViewport");
    return;
  }
  Record("SetViewport", {double(rect[0]), double(rect[1]), double(rect[2]), double(rect[3])});
  std::copy(rect, rect + 4, viewport);
}

void RecordingDevice::DrawMesh(const Mesh* mesh) {
  // Null and an empty mesh both read DrawMesh(0); object tells them apart.
  Record("DrawMesh", {double(mesh != nullptr ? mesh->faceCount : 0)}, mesh);
  if (mesh == nullptr) return;
  polygonsIn += mesh->faceCount;
  polygonsOut += mesh->faceCount;
  // Each face counts its own material, so two faces sharing one released texture add two uses.
  for (std::int32_t i = 0; i < mesh->faceCount; ++i) NoteMaterialUse(mesh->faces[i].material);
}

void RecordingDevice::SetWorldMatrix(const Matrix4* m) {
  DeviceCall& call = Record("SetWorldMatrix", {}, m);
  // Null is logged but leaves the current world matrix in force.
  if (m == nullptr) return;
  call.matrix = *m;
  world = *m;
}

void RecordingDevice::SetViewMatrix(const Matrix4* m) {
  DeviceCall& call = Record("SetViewMatrix", {}, m);
  if (m == nullptr) return;
  call.matrix = *m;
  view = *m;
}

void RecordingDevice::SetPerspective(float zoom_, float aspect, float near_, float far_) {
  // aspect is only logged: Project scales x and y alike, from zoom and the viewport height.
  Record("SetPerspective", {zoom_, aspect, near_, far_});
  perspective = true;
  zoom = zoom_;
  nearZ = near_;
  farZ = far_;
}

void RecordingDevice::SetOrtho(float left, float top, float right, float bottom, float near_,
                               float far_) {
  Record("SetOrtho", {left, top, right, bottom, near_, far_});
  perspective = false;
  ortho[0] = left;
  ortho[1] = top;
  ortho[2] = right;
  ortho[3] = bottom;
  nearZ = near_;
  farZ = far_;
}

void RecordingDevice::Project(Vec3* out, const Vec3* in) {
  if (out == nullptr || in == nullptr) {
    Record("Project");
    return;
  }
  // Object -> world -> camera: the camera space point c solves c x V = w for
  // the camera's world matrix V.
  const Vec3 w = in->Transform(world);
  Matrix4 inverse = view;
  // If the 3x3 part can't be inverted, its transpose is used so that a point still comes out.
  if (!inverse.Invert3x3()) inverse.Transpose3x3();
  // The camera's position is in m[12] to m[14]; taking it off first leaves only the 3x3 part to
  // undo. A camera at (0, 0, -10) with identity axes sees world point (1, 2, 0) as (1, 2, 10).
  const Vec3 d(w.x - view.m[12], w.y - view.m[13], w.z - view.m[14]);
  const Vec3 c(d.x * inverse.m[0] + d.y * inverse.m[4] + d.z * inverse.m[8],
               d.x * inverse.m[1] + d.y * inverse.m[5] + d.z * inverse.m[9],
               d.x * inverse.m[2] + d.y * inverse.m[6] + d.z * inverse.m[10]);
  const float vx = float(viewport[0]), vy = float(viewport[1]);
  const float vw = float(viewport[2]), vh = float(viewport[3]);
  Vec3 result;
  if (perspective) {
    // With zoom 1 and the 640 x 480 viewport, focal is 240, so (1, 2, 10) lands at x = 320 + 24 =
    // 344 and y = 240 - 48 = 192; screen y grows downwards.
    const float focal = zoom * vh * 0.5f;
    float z = c.z;
    // Keeps the division finite at the camera plane and preserves the side the point is on. The
    // result still carries the real c.z.
    if (std::fabs(z) < 1e-6f) z = std::copysign(1e-6f, z);
    result = Vec3(vx + vw * 0.5f + focal * c.x / z, vy + vh * 0.5f - focal * c.y / z, c.z);
  } else {
    // With bounds of -100 to 100, c.x = 50 is 0.75 of the width (480 of 640) and c.y = 50 is 0.25
    // of the height (120 of 480). A zero span maps to the middle instead of dividing by zero.
    const float spanX = ortho[2] - ortho[0], spanY = ortho[1] - ortho[3];
    result = Vec3(vx + (spanX != 0 ? (c.x - ortho[0]) / spanX : 0.5f) * vw,
                  vy + (spanY != 0 ? (ortho[1] - c.y) / spanY : 0.5f) * vh, c.z);
  }
  // Logged before out is written, so the input is right even when out and in are the same vector.
  Record("Project", {in->x, in->y, in->z, result.x, result.y, result.z});
  *out = result;
}

void RecordingDevice::ClearLights() {
  Record("ClearLights");
  lights = 0;
}

void RecordingDevice::AddLight(const LightNode* light) {
  Record("AddLight", {}, light);
  ++lights;
}

void RecordingDevice::DrawLines(const RenderVertex* v, std::int32_t count) {
  DeviceCall& call = Record("DrawLines", {double(count)});
  // A negative count copies nothing, though args keeps it as given.
  if (v != nullptr) call.vertices.assign(v, v + std::max(count, 0));
}

void RecordingDevice::DrawPolygon(const RenderVertex* v, std::int32_t count) {
  DeviceCall& call = Record("DrawPolygon", {double(count)});
  if (v != nullptr) call.vertices.assign(v, v + std::max(count, 0));
  NoteMaterialUse(material);
}

void RecordingDevice::Begin(std::int32_t primitive) { Record("Begin", {double(primitive)}); }

void RecordingDevice::Vertex(const RenderVertex* v) {
  if (v == nullptr) {
    Record("Vertex");
    return;
  }
  Record("Vertex", {v->position.x, v->position.y, v->position.z}).vertices.push_back(*v);
}

void RecordingDevice::DrawQuad(const TexturedQuad* quad) {
  if (quad == nullptr) {
    Record("DrawQuad");
    return;
  }
  Record("DrawQuad",
         {quad->topLeft.position.x, quad->topLeft.position.y, quad->bottomRight.position.x,
          quad->bottomRight.position.y},
         quad);
  NoteMaterialUse(quad->material);
}

namespace {
// Names must match whole: "Draw" doesn't leave out "DrawMesh".
bool Excluded(std::string_view op, std::initializer_list<std::string_view> without) {
  return std::find(without.begin(), without.end(), op) != without.end();
}
}  // namespace

std::vector<std::string> RecordingDevice::Ops(
    std::initializer_list<std::string_view> without) const {
  std::vector<std::string> ops;
  for (const DeviceCall& call : calls)
    if (!Excluded(call.op, without)) ops.push_back(call.op);
  return ops;
}

std::vector<std::string> RecordingDevice::Texts(
    std::initializer_list<std::string_view> without) const {
  std::vector<std::string> texts;
  for (const DeviceCall& call : calls)
    if (!Excluded(call.op, without)) texts.push_back(call.Text());
  return texts;
}

int RecordingDevice::Count(std::string_view op) const {
  return int(std::count_if(calls.begin(), calls.end(),
                           [&](const DeviceCall& call) { return call.op == op; }));
}

// The result points into calls, so another recorded call or ClearCalls makes it invalid.
const DeviceCall* RecordingDevice::Last(std::string_view op) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->op == op) return &*it;
  return nullptr;
}

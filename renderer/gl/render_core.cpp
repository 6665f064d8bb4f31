/*
 * Turns the engine's draw calls into vertices for the batcher and decides the order in which GL
 * sees them. Mesh faces go through MeshFace and LitCorners to EmitPolygon; immediate vertices go
 * through Immediate to EmitPolygon or EmitLines. From there translucent 3D polygons wait in
 * deferred_ until FlushAll, and the rest goes to batch_. Clearing, presenting and texture calls
 * first send out what is pending and then call AfterForeignGl. Mesh faces need BeginMesh, or the
 * set-up in DrawMesh, beforehand, because cache_ and lit_ belong to the mesh being drawn.
 */
#include "renderer/gl/render_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render_device.h"
#include "renderer/gl/heap_keep.h"

namespace glr {

namespace {

// Clear bits, frame phases, render states, primitives and material flags are
// the engine's own codes (engine/render_device.h, engine/material.h).
constexpr float kNoUv[2] = {0, 0};

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

P3 PointOf(const VertexRef& v) { return {v.data[0], v.data[1], v.data[2]}; }

}  // namespace

RenderCore::RenderCore() = default;

RenderCore::~RenderCore() { Close(); }

bool RenderCore::Open(int width, int height, const char* title) {
  Close();  // a second Open starts over with a fresh context
  if (!window_.Open(width, height, title)) return false;
  KeepFreedHeap();
  batch_.Reset(height);
  view_.SetViewport({0, 0, width, height});
  // Until a frame of this window has been presented, GrabFrame has nothing to read and fails.
  framePresented_ = false;
  frame_.Start(width, height, [this] { window_.Present(); });
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

// GL objects can be deleted only while their context exists, so they are released before the
// window closes. Without a window their owners just forget them. Open also calls this when nothing
// was open.
void RenderCore::Close() {
  if (window_.IsOpen()) {
    textures_.ReleaseAll();
    frame_.Release();
    buffers_.Release();
  } else {
    textures_.Abandon();
    frame_.Abandon();
    buffers_.Abandon();
  }
  helper_.Stop();
  window_.Close();
  deferred_ = DeferredFaces();
  batch_.Reset(480);
  meshLights_.Clear();
  // lit_ points into the cache just cleared and would dangle.
  lit_ = nullptr;
}

void RenderCore::SetClearColour(float r, float g, float b) {
  clear_[0] = r;
  clear_[1] = g;
  clear_[2] = b;
}

// The deferred faces are handed to the batcher first, so that the flush after them sends them too,
// over the opaque geometry.
void RenderCore::FlushAll() {
  if (!window_.IsOpen()) return;
  deferred_.Flush(batch_);
  batch_.Flush();
}

// Call this after any GL call made outside the batcher, which would otherwise go on relying on the
// bindings and state it last set.
void RenderCore::AfterForeignGl() { batch_.Invalidate(); }

void RenderCore::Clear(std::uint32_t flags) {
  if (!window_.IsOpen()) return;
  // Geometry drawn before the clear must reach GL before it, or it would appear on top of the
  // cleared picture.
  FlushAll();
  GLbitfield bits = 0;
  if (flags & kClearColour) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & kClearDepth) bits |= GL_DEPTH_BUFFER_BIT;
  if (!bits) return;
  glClearColor(clear_[0], clear_[1], clear_[2], 1.0f);
  // glClear obeys the depth mask: with depth writes left off by the last draw, the depth buffer
  // would keep its old contents.
  glDepthMask(GL_TRUE);
  glClear(bits);
  AfterForeignGl();
}

// The begin phase only resets the counters. Any other phase flushes, and only the end phase
// presents.
void RenderCore::FramePhase(int phase) {
  if (phase == kFrameBegin) {
    polygonsIn = polygonsOut = 0;
    return;
  }
  FlushAll();
  if (phase == kFrameEnd && window_.IsOpen()) {
    frame_.BeforePresent();
    window_.Present();
    frame_.AfterPresent();
    framePresented_ = true;
    // The frame number advances before the sweeps, so a mesh drawn in the frame just shown is one
    // frame old here and is kept.
    meshLights_.Sweep(++frames_);
    buffers_.Sweep(frames_);
    AfterForeignGl();
  }
}

// For both states the value 0 switches the special mode on: screen space for one, sky (no depth
// test or write) for the other.
void RenderCore::SetRenderState(int state, int value) {
  if (state == kStateScreenSpace) {
    const bool enter = value == 0;
    // The 3D scene, with its deferred faces, has to be drawn before the first 2D polygon, or
    // translucent faces would end up over the overlay. Repeating the state while already in screen
    // space does not flush.
    if (enter && !screen2D_) FlushAll();
    screen2D_ = enter;
  } else if (state == kStateDepth) {
    sky_ = value == 0;
  }
}

// Without a window the surface still gets its colours and flags, but no textures are looked up.
Surface RenderCore::Resolve(const MaterialInfo& m) {
  Surface s;
  s.shading = m.shading;
  s.transparency = m.transparency;
  std::memcpy(s.colour, m.colour, sizeof s.colour);
  s.alpha = m.alpha;
  s.deferred = (m.flags & kMaterialBlend) != 0;
  s.twoSided = (m.flags & kMaterialTwoSided) != 0;
  // The state holds the blend codes in one byte; without the clamp 256 would wrap to 0 and select
  // another blend.
  s.state.blendSrc = static_cast<std::uint8_t>(std::clamp(m.blendSrc, 0, 255));
  s.state.blendDst = static_cast<std::uint8_t>(std::clamp(m.blendDst, 0, 255));
  if (window_.IsOpen()) {
    batch_.SubmitPending();  // a kept draw uses the textures as they were
    const std::size_t uploads = textures_.Uploads();
    s.state.tex0 = textures_.Resolve(m.texture);
    if (m.stages == 2) s.state.tex1 = textures_.Resolve(m.secondTexture);
    // An upload changes the GL binding under the batcher's feet.
    if (textures_.Uploads() != uploads) AfterForeignGl();
  }
  return s;
}

DrawState RenderCore::Base3D(const Surface& s) const {
  DrawState st = s.state;
  const Viewport& vp = view_.GetViewport();
  st.viewport[0] = vp.x;
  st.viewport[1] = vp.y;
  st.viewport[2] = vp.width;
  st.viewport[3] = vp.height;
  st.depthTest = !sky_;
  // Translucent faces are tested against the scene but leave the depth buffer alone, so they do
  // not hide what is drawn behind them later.
  st.depthWrite = !sky_ && !s.deferred;
  st.fog = fog_.enabled;
  if (st.fog) {
    // Fog limits are kept as fractions of the far distance: a start of 0.5 with a far distance of
    // 1000 begins at 500.
    st.fogStart = fog_.start * view_.Far();
    st.fogEnd = fog_.end * view_.Far();
    std::memcpy(st.fogColour, fog_.colour, sizeof st.fogColour);
  }
  return st;
}

DrawState RenderCore::Base2D(const Surface& s) const {
  DrawState st = s.state;
  st.viewport[0] = st.viewport[1] = 0;
  st.viewport[2] = window_.Width();
  st.viewport[3] = window_.Height();
  st.depthTest = st.depthWrite = false;
  st.fog = false;
  return st;
}

// Works in world space. The normal is normalised after the transform because a scaling world
// matrix would change its length. The sum may exceed 1; LitCorners limits the final colour.
Rgb RenderCore::LightAt(const VertexRef& v, const float* normal) const {
  const M4& w = view_.World();
  const P3 worldPoint = TransformPoint(w, PointOf(v));
  const P3 worldNormal = Normalized(TransformDir(w, {normal[0], normal[1], normal[2]}));
  const Rgb l = lights_.Evaluate(worldPoint, worldNormal);
  return {ambient_.r + l.r, ambient_.g + l.g, ambient_.b + l.b};
}

// Empties the vertex cache at once, where DrawMesh leaves that to ReadyVertexCache. The world
// matrix, lights and ambient must be set before this, since they decide whether stored light is
// reused.
void RenderCore::BeginMesh(std::size_t vertexCount, const void* key, std::size_t faceCount) {
  cache_.assign(vertexCount, CachedVertex{});
  cacheSize_ = vertexCount;
  cacheReady_ = true;
  lit_ = meshLights_.Begin(key, vertexCount, faceCount, view_.World(), lights_, ambient_, frames_);
}

// Writes colour, alpha and texture coordinates only; the caller fills in the position. Shading 0
// takes the surface colour unlit, 1 lights the face once at its centre, and 2 lights each corner.
// A vertex's data is position (0 to 2), normal (3 to 5) and colour with alpha (6 to 9). The count
// must be above zero, as shading 1 divides by it.
void RenderCore::LitCorners(const Surface& s, const VertexRef* v, int count, P3 faceNormal,
                            int face, GpuVertex* out) {
  Rgb flat{0, 0, 0};
  float meanColour[3] = {0, 0, 0};
  if (s.shading == 1) {
    P3 centre{0, 0, 0};
    for (int i = 0; i < count; ++i) {
      centre = {centre.x + v[i].data[0], centre.y + v[i].data[1], centre.z + v[i].data[2]};
      for (int c = 0; c < 3; ++c) meanColour[c] += v[i].data[6 + c] / count;
    }
    const float inv = 1.0f / count;
    const float centreData[10] = {centre.x * inv, centre.y * inv, centre.z * inv};
    const P3 mid{centreData[0], centreData[1], centreData[2]};
    // The key is the centre and normal in object space; a change of the world matrix has already
    // emptied the entry in Begin.
    const Rgb* kept = lit_ ? MeshLightCache::Face(*lit_, face, mid, faceNormal) : nullptr;
    if (kept) {
      flat = *kept;
    } else {
      const float n[3] = {faceNormal.x, faceNormal.y, faceNormal.z};
      flat = LightAt({centreData, nullptr, nullptr, -1}, n);
      if (lit_) MeshLightCache::StoreFace(*lit_, face, mid, faceNormal, flat);
    }
  }
  for (int i = 0; i < count; ++i) {
    const VertexRef& in = v[i];
    GpuVertex& g = out[i];
    const float* rgba = in.data + 6;
    if (s.shading == 0) {
      g.r = s.colour[0];
      g.g = s.colour[1];
      g.b = s.colour[2];
    } else {
      Rgb l = flat;
      if (s.shading == 2) {
        CachedVertex local;
        // A corner without a usable index works on a local copy, so its light is computed for this
        // face and then discarded.
        CachedVertex* cv = (in.index >= 0 && static_cast<std::size_t>(in.index) < cache_.size())
                               ? &cache_[in.index]
                               : &local;
        // Two levels of reuse: cache_ shares a vertex between the faces of this draw, and lit_
        // keeps its light for later draws. Only a miss in both evaluates the lights.
        if (!cv->haveLight) {
          const Rgb* kept = lit_ ? MeshLightCache::Vertex(*lit_, in.index, in.data) : nullptr;
          if (kept) {
            cv->light = *kept;
          } else {
            cv->light = LightAt(in, in.data + 3);
            if (lit_) MeshLightCache::StoreVertex(*lit_, in.index, in.data, cv->light);
          }
          cv->haveLight = true;
        }
        l = cv->light;
      }
      const float* base = s.shading == 1 ? meanColour : rgba;
      // The vertex's own colour is added to the lit surface colour and capped: 0.5 + 0.8 * 1.0
      // gives 1.0, not 1.3.
      g.r = std::min(1.0f, base[0] + s.colour[0] * l.r);
      g.g = std::min(1.0f, base[1] + s.colour[1] * l.g);
      g.b = std::min(1.0f, base[2] + s.colour[2] * l.b);
    }
    // Transparency 1 takes the surface's alpha, 2 the vertex's own, and any other value is opaque.
    g.a = s.transparency == 1 ? s.alpha : (s.transparency == 2 ? rgba[3] : 1.0f);
    const float* uv0 = in.uv0 ? in.uv0 : kNoUv;
    const float* uv1 = in.uv1 ? in.uv1 : kNoUv;
    g.u0 = uv0[0];
    g.v0 = uv0[1];
    g.u1 = uv1[0];
    g.v1 = uv1[1];
  }
}

void RenderCore::MeshFace(const Surface& s, const VertexRef* v, int count, P3 faceNormal,
                          int face) {
  if (count < 3 || !window_.IsOpen()) return;
  ++polygonsIn;
  // The facing test comes before lighting and transforming, so a face turned away costs neither.
  // It still counts in polygonsIn.
  if (!s.twoSided && !view_.FacesEye(faceNormal, PointOf(v[0]))) return;
  ++polygonsOut;
  scratch_.resize(count);
  LitCorners(s, v, count, faceNormal, face, scratch_.data());
  for (int i = 0; i < count; ++i) {
    const VertexRef& in = v[i];
    CachedVertex local;
    CachedVertex* cv = (in.index >= 0 && static_cast<std::size_t>(in.index) < cache_.size())
                           ? &cache_[in.index]
                           : &local;
    // Kept apart from haveLight, because rebuilding a mesh's buffer lights vertices without
    // computing their clip positions.
    if (!cv->haveClip) {
      cv->clip = view_.ToClip(view_.ToEye(PointOf(in)));
      cv->haveClip = true;
    }
    GpuVertex& g = scratch_[i];
    g.x = cv->clip.x;
    g.y = cv->clip.y;
    g.z = cv->clip.z;
    g.w = cv->clip.w;
    g.fog = cv->clip.depth;
  }
  EmitPolygon(s, scratch_.data(), count, false);
}

// Maps pixels, with y pointing down, to clip space, with y pointing up. In a window 640 wide, x =
// 320 gives 0 and x = 640 gives 1; y = 0 gives 1, the top edge. The fallback size avoids a
// division by zero when the window has none.
GpuVertex RenderCore::ScreenVertex(float x, float y, const float rgba[4], const float* uv0,
                                   const float* uv1) const {
  GpuVertex g;
  const float w = window_.Width() > 0 ? static_cast<float>(window_.Width()) : 640.0f;
  const float h = window_.Height() > 0 ? static_cast<float>(window_.Height()) : 480.0f;
  g.x = 2.0f * x / w - 1.0f;
  g.y = 1.0f - 2.0f * y / h;
  g.z = 0.0f;
  g.w = 1.0f;
  g.r = rgba[0];
  g.g = rgba[1];
  g.b = rgba[2];
  g.a = rgba[3];
  g.u0 = uv0 ? uv0[0] : 0.0f;
  g.v0 = uv0 ? uv0[1] : 0.0f;
  g.u1 = uv1 ? uv1[0] : 0.0f;
  g.v1 = uv1 ? uv1[1] : 0.0f;
  g.fog = 0.0f;
  return g;
}

// Immediate vertices are not lit: they keep their own colour, and only the alpha depends on the
// surface.
GpuVertex RenderCore::Immediate(const Surface& s, const VertexRef& v, bool screen) const {
  float rgba[4] = {v.data[6], v.data[7], v.data[8], 1.0f};
  rgba[3] = s.transparency == 1 ? s.alpha : (s.transparency == 2 ? v.data[9] : 1.0f);
  if (screen) return ScreenVertex(v.data[0], v.data[1], rgba, v.uv0, v.uv1);
  const ClipPoint c = view_.ToClip(view_.ToEye(PointOf(v)));
  // Used here only to fill in colour and texture coordinates; the position and fog are replaced
  // below.
  GpuVertex g = ScreenVertex(0, 0, rgba, v.uv0, v.uv1);
  g.x = c.x;
  g.y = c.y;
  g.z = c.z;
  g.w = c.w;
  g.fog = c.depth;
  return g;
}

// The fan is correct for convex polygons only. Five corners give three triangles, so nine
// vertices.
void RenderCore::EmitPolygon(const Surface& s, const GpuVertex* v, int count, bool screen) {
  if (count < 3) return;
  // A fan of triangles over the polygon's corners.
  std::vector<GpuVertex>& tris = fan_;
  tris.clear();
  for (int i = 1; i + 1 < count; ++i) {
    tris.push_back(v[0]);
    tris.push_back(v[i]);
    tris.push_back(v[i + 1]);
  }
  DrawState st = screen ? Base2D(s) : Base3D(s);
  st.primitive = GL_TRIANGLES;
  if (!screen && s.deferred) {
    float depth = 0.0f;
    // For 3D vertices fog holds the depth from the eye, so the mean over the corners is the
    // polygon's sorting distance. Screen polygons are not deferred and keep their drawing order.
    for (int i = 0; i < count; ++i) depth += v[i].fog;
    deferred_.Add(st, tris.data(), tris.size(), depth / count);
    return;
  }
  batch_.Add(st, tris.data(), tris.size());
}

void RenderCore::EmitLines(const Surface& s, const GpuVertex* v, int count, bool screen) {
  if (count < 2) return;
  DrawState st = screen ? Base2D(s) : Base3D(s);
  st.primitive = GL_LINES;
  st.depthWrite = st.depthWrite && !s.deferred;
  // GL_LINES takes vertices in pairs, so an odd last one is dropped: 5 becomes 4.
  batch_.Add(st, v, static_cast<std::size_t>(count) & ~std::size_t{1});
}

void RenderCore::DrawLines(const VertexRef* v, int count) {
  if (!window_.IsOpen() || !v || count < 2) return;
  std::vector<GpuVertex> g;
  for (int i = 0; i < count; ++i) g.push_back(Immediate(current_, v[i], screen2D_));
  EmitLines(current_, g.data(), count, screen2D_);
}

void RenderCore::DrawPolygon(const VertexRef* v, int count) {
  if (!window_.IsOpen() || !v || count < 3) return;
  std::vector<GpuVertex> g;
  for (int i = 0; i < count; ++i) g.push_back(Immediate(current_, v[i], screen2D_));
  EmitPolygon(current_, g.data(), count, screen2D_);
}

void RenderCore::Begin(int primitive) {
  primitive_ = primitive;
  pending_.clear();
}

// A vertex is added to the primitive begun; a null pointer ends and draws it. Vertices given
// outside Begin and that end are ignored.
void RenderCore::Vertex(const VertexRef* v) {
  if (v) {
    if (primitive_ < 0) return;
    StoredVertex sv{};
    // Copies the vertex, with its texture coordinates behind the ten floats, so the caller may
    // reuse its memory before the primitive ends.
    std::memcpy(sv.d, v->data, 10 * sizeof(float));
    const float* uv0 = v->uv0 ? v->uv0 : kNoUv;
    const float* uv1 = v->uv1 ? v->uv1 : kNoUv;
    sv.d[10] = uv0[0];
    sv.d[11] = uv0[1];
    sv.d[12] = uv1[0];
    sv.d[13] = uv1[1];
    pending_.push_back(sv);
    return;
  }
  const int primitive = primitive_;
  primitive_ = -1;
  if (!window_.IsOpen() || pending_.empty()) return;
  std::vector<GpuVertex> g;
  for (const StoredVertex& sv : pending_)
    g.push_back(Immediate(current_, {sv.d, sv.d + 10, sv.d + 12, -1}, screen2D_));
  const int n = static_cast<int>(g.size());
  if (primitive == kPrimLines) {
    EmitLines(current_, g.data(), n, screen2D_);
  } else if (primitive == kPrimLineStrip) {
    std::vector<GpuVertex> pairs;
    // A strip of four points becomes three separate lines, six vertices.
    for (int i = 0; i + 1 < n; ++i) {
      pairs.push_back(g[i]);
      pairs.push_back(g[i + 1]);
    }
    EmitLines(current_, pairs.data(), static_cast<int>(pairs.size()), screen2D_);
  } else if (primitive == kPrimQuad) {
    // Corners after the fourth are ignored; three still draw a triangle, and fewer draw nothing.
    EmitPolygon(current_, g.data(), std::min(n, 4), screen2D_);
  }
  pending_.clear();
}

// Builds an upright rectangle from two opposite corners; the other two take their coordinates from
// both and the average of their colours.
void RenderCore::DrawQuad(const Surface& s, const VertexRef& tl, const VertexRef& br) {
  if (!window_.IsOpen()) return;
  // In screen space the scene was already flushed on entering; otherwise it must go out now for
  // the quad to lie over it.
  if (!screen2D_) FlushAll();
  const float x0 = tl.data[0], y0 = tl.data[1], x1 = br.data[0], y1 = br.data[1];
  const float* a = tl.uv0 ? tl.uv0 : kNoUv;
  const float* b = br.uv0 ? br.uv0 : kNoUv;
  float c0[4], c1[4], mid[4];
  for (int i = 0; i < 4; ++i) {
    // A NaN or infinite component becomes 1, as Clamp01 would let NaN through.
    c0[i] = std::isfinite(tl.data[6 + i]) ? Clamp01(tl.data[6 + i]) : 1.0f;
    c1[i] = std::isfinite(br.data[6 + i]) ? Clamp01(br.data[6 + i]) : 1.0f;
    mid[i] = 0.5f * (c0[i] + c1[i]);
  }
  const float alpha = s.transparency == 1 ? s.alpha : 1.0f;
  c0[3] = c1[3] = mid[3] = alpha;
  const float uvTr[2] = {b[0], a[1]}, uvBl[2] = {a[0], b[1]};
  const GpuVertex q[4] = {
      ScreenVertex(x0, y0, c0, a, nullptr), ScreenVertex(x1, y0, mid, uvTr, nullptr),
      ScreenVertex(x1, y1, c1, b, nullptr), ScreenVertex(x0, y1, mid, uvBl, nullptr)};
  EmitPolygon(s, q, 4, true);
}

bool RenderCore::CreateTexture(const TextureSource& src) {
  if (!window_.IsOpen()) return false;
  batch_.SubmitPending();
  const bool ok = textures_.Create(src);
  AfterForeignGl();
  return ok;
}

bool RenderCore::TextureReady(const TextureSource& src) {
  if (!window_.IsOpen()) return false;
  batch_.SubmitPending();
  const bool ok = textures_.IsReady(src);
  AfterForeignGl();
  return ok;
}

// A full flush, not just the pending draw: batched and deferred faces may still refer to the
// texture.
void RenderCore::ReleaseTexture(const void* key) {
  if (!window_.IsOpen()) return;
  FlushAll();
  textures_.Release(key);
  AfterForeignGl();
}

void RenderCore::ReleaseAllTextures() {
  if (!window_.IsOpen()) return;
  FlushAll();
  textures_.ReleaseAll();
  AfterForeignGl();
}

bool RenderCore::GrabFrame(std::vector<std::uint8_t>& bgr, int& width, int& height) {
  if (!window_.IsOpen() || !framePresented_) return false;
  batch_.SubmitPending();
  const bool ok = frame_.Read(bgr, width, height);
  AfterForeignGl();
  return ok;
}

}  // namespace glr

/*
 * Gathers vertices of equal draw state into one array draw and holds back at most one buffered
 * draw until the next operation. Both paths go through Apply, which sends GL only the groups of
 * state that differ from what was last applied, and then set up their own matrices, buffer binding
 * and array pointers. A kept draw and queued vertices never exist together: Add submits the kept
 * draw before queueing, and Draw flushes the queue before keeping, so GL sees everything in
 * submission order. Faces that need depth sorting gather apart and enter through Batcher::Add once
 * sorted.
 */
#include "renderer/gl/draw_batch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render_device.h"
#include "renderer/gl/gl_api.h"

namespace glr {

// Fog range and colour count only while fog is on, so two fogless states with different leftover
// fog values still share a batch.
bool DrawState::operator==(const DrawState& o) const {
  return tex0 == o.tex0 && tex1 == o.tex1 && blendSrc == o.blendSrc && blendDst == o.blendDst &&
         depthTest == o.depthTest && depthWrite == o.depthWrite && fog == o.fog &&
         (!fog || (fogStart == o.fogStart && fogEnd == o.fogEnd &&
                   std::memcmp(fogColour, o.fogColour, sizeof fogColour) == 0)) &&
         std::memcmp(viewport, o.viewport, sizeof viewport) == 0 && primitive == o.primitive;
}

// The factors in the order of the engine's blend codes.
static_assert(kBlendZero == 0 && kBlendOne == 1 && kBlendSrcColour == 2 && kBlendInvSrcColour == 3 &&
              kBlendSrcAlpha == 4 && kBlendInvSrcAlpha == 5 && kBlendDestAlpha == 6 && kBlendInvDestAlpha == 7);

GLenum BlendFactor(int code) {
  static constexpr GLenum kFactors[8] = {GL_ZERO,      GL_ONE,
                                         GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                         GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                         GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
  return (code >= 0 && code < 8) ? kFactors[code] : GL_ONE;
}

// A kept draw is dropped unsubmitted, because its buffer and texture names belong to the context
// being replaced.
void Batcher::Reset(int windowHeight) {
  vertices_.clear();
  havePending_ = false;
  haveApplied_ = false;
  windowHeight_ = windowHeight;
}

void Batcher::Add(const DrawState& state, const GpuVertex* v, std::size_t count) {
  if (count == 0) return;
  // The kept draw came first, so it goes out before these vertices. It overwrites current_, which
  // does no harm because the queue is empty whenever a draw is kept.
  SubmitPending();
  // Adds in states A, A, B give one draw for both A lists, sent when B arrives; B then waits for
  // the next change or Flush.
  if (!vertices_.empty() && !(state == current_)) Flush();
  current_ = state;
  vertices_.insert(vertices_.end(), v, v + count);
}

namespace {
void Toggle(GLenum cap, bool on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}
}  // namespace

void Batcher::Apply(const DrawState& s) {
  // After Reset or Invalidate applied_ no longer tells what GL holds, so each group is sent
  // whatever the comparisons say.
  const bool all = !haveApplied_;
  const DrawState& a = applied_;
  if (all || a.tex0 != s.tex0 || a.tex1 != s.tex1) {
    // Unit 1 is set first so that unit 0 is left active for later calls that don't choose a unit.
    Gl().ActiveTexture(GL_TEXTURE1);
    Toggle(GL_TEXTURE_2D, s.tex1 != 0);
    if (s.tex1) glBindTexture(GL_TEXTURE_2D, s.tex1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    Gl().ActiveTexture(GL_TEXTURE0);
    Toggle(GL_TEXTURE_2D, s.tex0 != 0);
    if (s.tex0) glBindTexture(GL_TEXTURE_2D, s.tex0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Textured draws discard texels of alpha 0.
    Toggle(GL_ALPHA_TEST, s.tex0 != 0 || s.tex1 != 0);
    glAlphaFunc(GL_GREATER, 0.0f);
  }
  if (all || a.blendSrc != s.blendSrc || a.blendDst != s.blendDst) {
    // Factors one and zero leave the source colour unchanged, so blending can be switched off.
    const bool opaque = s.blendSrc == 1 && s.blendDst == 0;
    Toggle(GL_BLEND, !opaque);
    glBlendFunc(BlendFactor(s.blendSrc), BlendFactor(s.blendDst));
  }
  if (all || a.depthTest != s.depthTest || a.depthWrite != s.depthWrite) {
    // GL writes no depth while the depth test is disabled, so a state that only writes depth needs
    // it enabled as well.
    Toggle(GL_DEPTH_TEST, s.depthTest || s.depthWrite);
    // Writing depth without testing it: the test always passes.
    glDepthFunc(s.depthTest ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  }
  if (all || a.fog != s.fog || a.fogStart != s.fogStart || a.fogEnd != s.fogEnd ||
      std::memcmp(a.fogColour, s.fogColour, sizeof s.fogColour) != 0) {
    Toggle(GL_FOG, s.fog);
    if (s.fog) {
      glFogi(GL_FOG_MODE, GL_LINEAR);
      glFogf(GL_FOG_START, s.fogStart);
      glFogf(GL_FOG_END, s.fogEnd);
      const GLfloat c[4] = {s.fogColour[0], s.fogColour[1], s.fogColour[2], 1.0f};
      glFogfv(GL_FOG_COLOR, c);
    }
  }
  // GL measures the viewport from the bottom edge: in a window 480 high, a viewport at y 100 with
  // height 200 gets y 480 - 100 - 200 = 180.
  if (all || std::memcmp(a.viewport, s.viewport, sizeof s.viewport) != 0)
    glViewport(s.viewport[0], windowHeight_ - s.viewport[1] - s.viewport[3], s.viewport[2],
               s.viewport[3]);
  if (all) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    // Makes the next UseClipSpace or UseMatrices reload matrices and binding, and the next
    // buffered draw set its array pointers again.
    matricesKnown_ = false;
    fogSource_ = 0;
    pointed_ = 0;
  }
  applied_ = s;
  haveApplied_ = true;
}

// Must run before Flush sets its pointers: with a buffer still bound, GL would take the client
// addresses as offsets into that buffer.
void Batcher::UseClipSpace() {
  if (!matricesKnown_ || !clipSpace_) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    matricesKnown_ = clipSpace_ = true;
    buffer_ = 0;
  }
  if (current_.fog) FogSource(GL_FOG_COORD);
}

// Sends only what changed since the last buffered draw. After a clip-space batch GL holds identity
// matrices and buffer 0, so known is false and everything is sent even if clip_ and objectToEye_
// match. Reads applied_.fog, so Apply has to run first.
void Batcher::UseMatrices(const float* objectToEye, const float* clip, GLuint buffer) {
  const bool known = matricesKnown_ && !clipSpace_;
  if (!known || std::memcmp(clip_, clip, sizeof clip_) != 0) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(clip);
    std::memcpy(clip_, clip, sizeof clip_);
  }
  if (!known || std::memcmp(objectToEye_, objectToEye, sizeof objectToEye_) != 0) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(objectToEye);
    std::memcpy(objectToEye_, objectToEye, sizeof objectToEye_);
  }
  if (!known || buffer_ != buffer) Gl().BindBuffer(GL_ARRAY_BUFFER, buffer);
  buffer_ = buffer;
  matricesKnown_ = true;
  clipSpace_ = false;
  if (applied_.fog) FogSource(GL_FRAGMENT_DEPTH);
}

void Batcher::FogSource(GLenum source) {
  if (fogSource_ == source) return;
  glFogi(GL_FOG_COORD_SRC, static_cast<GLint>(source));
  fogSource_ = source;
}

void Batcher::Flush() {
  SubmitPending();
  if (vertices_.empty()) return;
  Apply(current_);
  UseClipSpace();
  // The arrays now point into vertices_, so the next buffered draw has to set its pointers again
  // even for the buffer it used before.
  pointed_ = 0;
  const GLsizei stride = sizeof(GpuVertex);
  const GpuVertex* v = vertices_.data();
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(4, GL_FLOAT, stride, &v->x);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_FLOAT, stride, &v->r);
  // Second coordinates and the fog coordinate only travel when used.
  Gl().ClientActiveTexture(GL_TEXTURE1);
  if (current_.tex1) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, &v->u1);
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  Gl().ClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, stride, &v->u0);
  if (current_.fog) {
    glEnableClientState(GL_FOG_COORD_ARRAY);
    Gl().FogCoordPointer(GL_FLOAT, stride, &v->fog);
  } else {
    glDisableClientState(GL_FOG_COORD_ARRAY);
  }
  glDrawArrays(current_.primitive, 0, static_cast<GLsizei>(vertices_.size()));
  // GL has read client arrays by the time glDrawArrays returns, so the vertices can go at once.
  vertices_.clear();
}

void Batcher::Draw(const DrawState& state, const BufferedDraw& d) {
  if ((d.count <= 0 && d.spans <= 0) || !d.buffer) return;
  // There is room for one kept draw only, so an earlier one and any queued vertices go out now.
  Flush();
  pendingState_ = state;
  pending_ = d;
  std::memcpy(pendingObjectToEye_, d.objectToEye, sizeof pendingObjectToEye_);
  std::memcpy(pendingClip_, d.clip, sizeof pendingClip_);
  // The copied struct still holds the caller's pointers. They are redirected to the member copies,
  // so the caller may reuse its matrices and lists as soon as Draw returns.
  pending_.objectToEye = pendingObjectToEye_;
  pending_.clip = pendingClip_;
  const std::size_t count = d.count > 0 ? static_cast<std::size_t>(d.count) : 0;
  const std::size_t spans = d.spans > 0 ? static_cast<std::size_t>(d.spans) : 0;
  // Spans take precedence over indices: with 3 spans and a count of 90, no indices are copied,
  // only 3 firsts and 3 counts.
  pendingIndices_.assign(d.indices, d.indices + (spans ? 0 : count));
  pendingFirsts_.assign(d.firsts, d.firsts + spans);
  pendingCounts_.assign(d.counts, d.counts + spans);
  pending_.indices = pendingIndices_.data();
  pending_.firsts = pendingFirsts_.data();
  pending_.counts = pendingCounts_.data();
  havePending_ = true;
}

void Batcher::SubmitPending() {
  if (!havePending_) return;
  havePending_ = false;
  DrawNow(pendingState_, pending_);
}

void Batcher::DrawNow(const DrawState& state, const BufferedDraw& d) {
  current_ = state;
  Apply(state);
  UseMatrices(d.objectToEye, d.clip, d.buffer);
  const bool tex1 = state.tex1 != 0;
  // Must follow UseMatrices, since GL ties an array pointer to the buffer bound when the pointer
  // is set.
  if (pointed_ != d.buffer || pointedTex1_ != tex1) PointAtBuffer(tex1);
  pointed_ = d.buffer;
  pointedTex1_ = tex1;
  if (d.spans == 1)
    glDrawArrays(GL_TRIANGLES, d.firsts[0], d.counts[0]);
  else if (d.spans > 1)
    Gl().MultiDrawArrays(GL_TRIANGLES, d.firsts, d.counts, d.spans);
  else
    Gl().DrawRangeElements(GL_TRIANGLES, d.minIndex, d.maxIndex, d.count, GL_UNSIGNED_INT,
                           d.indices);
}

void Batcher::PointAtBuffer(bool tex1) {
  const GLsizei stride = sizeof(BufferVertex);
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, at(offsetof(BufferVertex, x)));
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_FLOAT, stride, at(offsetof(BufferVertex, r)));
  Gl().ClientActiveTexture(GL_TEXTURE1);
  if (tex1) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, at(offsetof(BufferVertex, u1)));
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  Gl().ClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, stride, at(offsetof(BufferVertex, u0)));
  // Could still be enabled from a fogged Flush, with its pointer leading into vertices_; buffered
  // draws take fog from the fragment depth instead.
  glDisableClientState(GL_FOG_COORD_ARRAY);
}

void DeferredFaces::Add(const DrawState& state, const GpuVertex* v, std::size_t count,
                        float depth) {
  if (count == 0) return;
  // Only the latest state is compared: faces in states A, A, B store two states with indices 0, 0,
  // 1, while A, B, A stores three.
  if (states_.empty() || !(states_.back() == state)) states_.push_back(state);
  faces_.push_back({depth, static_cast<std::uint32_t>(states_.size() - 1),
                    static_cast<std::uint32_t>(vertices_.size()),
                    static_cast<std::uint32_t>(count)});
  vertices_.insert(vertices_.end(), v, v + count);
}

void DeferredFaces::Flush(Batcher& out) {
  // Depths 5, 9, 5 go out as second, first, third face. Only faces_ is reordered; its indices into
  // states_ and vertices_ stay valid.
  std::stable_sort(faces_.begin(), faces_.end(),
                   [](const Face& a, const Face& b) { return a.depth > b.depth; });
  for (const Face& f : faces_) out.Add(states_[f.state], vertices_.data() + f.first, f.count);
  out.Flush();
  faces_.clear();
  states_.clear();
  vertices_.clear();
}

}  // namespace glr

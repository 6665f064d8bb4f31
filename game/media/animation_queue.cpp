/*
 * Plays a queue of frame numbers onto a mesh, using a PvfModel for the positions. Callers push
 * frames, then call Step once per tick; it blends at the current t, advances t and drops the front
 * frame when t reaches 1. The return value tells the caller when to push more.
 */
#include "game/media/animation_queue.h"

#include <algorithm>

#include "engine/mesh.h"
#include "engine/scene/mesh_node.h"
#include "game/log.h"
#include "game/media/pvf.h"

// Gives p1 at t = 0 and p2 at t = 1, while p0 and p3 only shape the tangents. The caller passes
// the powers of t so that they are computed once per mesh, not once per vertex.
Vec3 CatmullRom(float t, float t2, float t3, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                const Vec3& p3) {
  return p1 + (p2 - p0) * (0.5f * t) + (p0 - p1 * 2.5f + p2 * 2.0f - p3 * 0.5f) * t2 +
         (p0 * -0.5f + p1 * 1.5f - p2 * 1.5f + p3 * 0.5f) * t3;
}

void AnimationQueue::Push(int frame) { frames_.push_back(frame); }

void AnimationQueue::PushRange(int first, int last) {
  for (int f = first; f <= last; ++f) frames_.push_back(f);
}

// The two frames kept are the pair a linear blend is moving between, so a blend under way can
// finish.
void AnimationQueue::TrimToTwo() {
  if (frames_.size() > 2) frames_.resize(2);
}

void AnimationQueue::Clear(int mode) {
  if (mode == 0)
    frames_.clear();
  else if (mode == 1)
    TrimToTwo();
}

bool AnimationQueue::Step(Mesh* mesh, const PvfModel* model, float dt, int mode, Log* log) {
  if (!mesh || !model || frames_.empty()) return false;
  if (mesh->vertexCount < model->vertexCount || !mesh->vertices) {
    if (log) log->Printf("AnimationQueue: mesh has %d verts, model %d", mesh->vertexCount, model->vertexCount);
    return false;
  }
  // A frame the model does not hold can never be played.
  frames_.erase(std::remove_if(frames_.begin(), frames_.end(),
                               [model](int f) { return model->Frame(f) == nullptr; }),
                frames_.end());
  if (frames_.empty()) return false;

  const int needed = mode == Spline ? 4 : 2;
  // Counted after the removal above, so it is at least 1 and the clamped index below stays valid.
  const int queued = Count();
  // With fewer frames queued than the blend needs, the last one stands in.
  auto frame = [&](int i) { return model->Frame(frames_[std::size_t(std::min(i, queued - 1))]); };
  MeshVertex* out = mesh->vertices;
  const int n = model->vertexCount;

  // Happens on the first successful step only; Clear does not set the flag again.
  if (resetPending_) {
    const Vec3* first = frame(0);
    for (int v = 0; v < n; ++v) out[v].position = first[v];
    resetPending_ = 0;
  }
  if (mode == Spline) {
    const Vec3 *f0 = frame(0), *f1 = frame(1), *f2 = frame(2), *f3 = frame(3);
    const float t = t_, t2 = t * t, t3 = t2 * t;
    for (int v = 0; v < n; ++v) out[v].position = CatmullRom(t, t2, t3, f0[v], f1[v], f2[v], f3[v]);
  } else {
    const Vec3 *f0 = frame(0), *f1 = frame(1);
    for (int v = 0; v < n; ++v) out[v].position = f0[v] + (f1[v] - f0[v]) * t_;
  }

  // t moves after the blend: with dt 0.25 the mesh is drawn at 0, 0.25, 0.5 and 0.75, and the
  // fourth step drops the frame.
  t_ += dt;
  mesh->ComputeBounds();
  mesh->ComputeNormals();
  if (t_ < 1.0f) return queued >= needed;
  // Any overshoot is discarded, not carried into the next pair.
  t_ = 0.0f;
  frames_.pop_front();
  // Asks for one frame more than the blend needs: in linear mode 4 queued leave 3 and give true, 3
  // leave 2 and give false.
  return Count() >= needed + 1;
}

bool AnimationQueue::Step(MeshNode* node, const PvfModel* model, float dt, int mode, Log* log) {
  if (!node || !node->mesh) return false;
  bool more = Step(node->mesh, model, dt, mode, log);
  node->UpdateBounds();
  return more;
}

// The frame numbers still to be played by one animated mesh, and the step
// that moves the mesh's vertices between them, linearly or along a
// Catmull-Rom spline.
#pragma once
#include <cstdint>
#include <deque>

#include "engine/math/vec3.h"

class Log;
class Mesh;
class MeshNode;
class PvfModel;

// The uniform Catmull-Rom spline through p1 and p2 (tension 0.5) at t.
Vec3 CatmullRom(float t, float t2, float t3, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                const Vec3& p3);

class AnimationQueue {
 public:
  enum Mode { Linear = 0, Spline = 1 };

  AnimationQueue() = default;  // empty, reset pending, t = 0

  void Push(int frame);
  // Appends first, first + 1, ..., last.
  void PushRange(int first, int last);
  // Drops every queued frame after the first two.
  void TrimToTwo();
  // Mode 0 drops every frame, mode 1 trims to two.
  void Clear(int mode);

  // Blends the mesh's vertices between the first 2 (linear) or 4 (spline)
  // queued frames at t, then advances t by dt; at t >= 1 t restarts at 0 and
  // the first frame is dropped. Returns true while enough frames remain
  // (false asks the caller to queue more). Frames outside the model are dropped
  // from the queue; a mesh with fewer vertices than the model, or a missing
  // mesh or model, is left alone (false). Normals and bounds are refreshed.
  bool Step(Mesh* mesh, const PvfModel* model, float dt, int mode, Log* log);
  // The same on a node's mesh; the node's bounds follow. False without a node.
  bool Step(MeshNode* node, const PvfModel* model, float dt, int mode, Log* log);

  int Count() const { return int(frames_.size()); }
  int FrameAt(int i) const { return frames_[std::size_t(i)]; }
  float T() const { return t_; }
  bool ResetPending() const { return resetPending_ != 0; }

 private:
  std::deque<int> frames_;
  std::int32_t resetPending_ = 1;
  float t_ = 0.0f;
};

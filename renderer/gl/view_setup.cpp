/*
 * Holds the world, camera and projection settings and carries points from object space through
 * camera space to clip space or pixels. Changing either the world or the camera matrix recomputes
 * the combined matrix and the eye's place in object space, which FacesEye uses. Projection and
 * viewport values are read afresh at each call, so they can be set in any order.
 */
#include "renderer/gl/view_setup.h"

#include <cmath>

namespace glr {

namespace {
// Keeps divisions by a view depth of exactly zero finite.
float SafeDepth(float z) {
  // Keeps the sign, so 1e-7 becomes 1e-6 and -1e-7 becomes -1e-6, and a point stays on its side of
  // the eye.
  if (std::fabs(z) < 1e-6f) return z < 0.0f ? -1e-6f : 1e-6f;
  return z;
}
}  // namespace

ViewSetup::ViewSetup() : world_(Identity()), view_(Identity()), objectToEye_(Identity()) {}

void ViewSetup::SetViewport(const Viewport& v) { viewport_ = v; }

void ViewSetup::SetWorld(const M4& objectToWorld) {
  world_ = objectToWorld;
  Recompute();
}

void ViewSetup::SetCameraWorld(const M4& cameraWorld) {
  view_ = InvertAffine(cameraWorld);
  Recompute();
}

void ViewSetup::SetPerspective(float zoom, float nearZ, float farZ) {
  perspective_ = true;
  zoom_ = zoom;
  near_ = nearZ;
  far_ = farZ;
}

void ViewSetup::SetOrtho(float left, float top, float right, float bottom, float nearZ,
                         float farZ) {
  perspective_ = false;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  near_ = nearZ;
  far_ = farZ;
}

// The eye is the origin of camera space, so the inverse's translation is its position in object
// space. Culling can then test stored normals without transforming them.
void ViewSetup::Recompute() {
  objectToEye_ = Multiply(world_, view_);
  const M4 eyeToObject = InvertAffine(objectToEye_);
  eyeInObject_ = {eyeToObject.m[12], eyeToObject.m[13], eyeToObject.m[14]};
  forwardInObject_ = TransformDir(eyeToObject, {0, 0, 1});
}

// With near 1 and far 1200, depth 1 gives z = -1, w = 1 and depth 1200 gives z = w = 1200, so z /
// w spans -1 to 1. Empty ranges divide by 1 instead of 0.
ClipPoint ViewSetup::ToClip(P3 e) const {
  ClipPoint c;
  c.depth = e.z;
  const float range = (far_ - near_) != 0.0f ? (far_ - near_) : 1.0f;
  if (perspective_) {
    const float aspect =
        viewport_.width > 0 ? static_cast<float>(viewport_.height) / viewport_.width : 1.0f;
    c.x = e.x * zoom_ * aspect;
    c.y = e.y * zoom_;
    c.z = (e.z * (far_ + near_) - 2.0f * far_ * near_) / range;
    c.w = e.z;
  } else {
    const float w = (right_ - left_) != 0.0f ? (right_ - left_) : 1.0f;
    const float h = (top_ - bottom_) != 0.0f ? (top_ - bottom_) : 1.0f;
    c.x = 2.0f * (e.x - left_) / w - 1.0f;
    c.y = 2.0f * (e.y - bottom_) / h - 1.0f;
    c.z = 2.0f * (e.z - near_) / range - 1.0f;
    c.w = 1.0f;
  }
  return c;
}

// Must change together with ToClip, or geometry sent through the matrices would no longer line up
// with vertices transformed on the CPU.
M4 ViewSetup::ClipMatrix() const {
  // Element (row r, column c) lives at m[c * 4 + r].
  M4 p{};
  const float range = (far_ - near_) != 0.0f ? (far_ - near_) : 1.0f;
  if (perspective_) {
    const float aspect =
        viewport_.width > 0 ? static_cast<float>(viewport_.height) / viewport_.width : 1.0f;
    p.m[0] = zoom_ * aspect;
    p.m[5] = zoom_;
    p.m[10] = (far_ + near_) / range;
    p.m[14] = -2.0f * far_ * near_ / range;
    p.m[11] = 1.0f;  // w is the view depth
    return p;
  }
  const float w = (right_ - left_) != 0.0f ? (right_ - left_) : 1.0f;
  const float h = (top_ - bottom_) != 0.0f ? (top_ - bottom_) : 1.0f;
  p.m[0] = 2.0f / w;
  p.m[12] = -2.0f * left_ / w - 1.0f;
  p.m[5] = 2.0f / h;
  p.m[13] = -2.0f * bottom_ / h - 1.0f;
  p.m[10] = 2.0f / range;
  p.m[14] = -2.0f * near_ / range - 1.0f;
  p.m[15] = 1.0f;
  return p;
}

// At 640 x 480 and zoom 1, camera point (1, 1, 2) lands at 320 + 0.5 * 240 = 440, 240 - 120 = 120.
// The returned depth is the unadjusted one, so callers can tell when a point lies behind the eye.
P3 ViewSetup::Project(P3 objectPoint) const {
  const P3 e = ToEye(objectPoint);
  const float cx = viewport_.x + viewport_.width * 0.5f;
  const float cy = viewport_.y + viewport_.height * 0.5f;
  if (perspective_) {
    const float focal = zoom_ * viewport_.height * 0.5f;
    const float z = SafeDepth(e.z);
    return {cx + e.x / z * focal, cy - e.y / z * focal, e.z};
  }
  const float w = (right_ - left_) != 0.0f ? (right_ - left_) : 1.0f;
  const float h = (top_ - bottom_) != 0.0f ? (top_ - bottom_) : 1.0f;
  return {viewport_.x + (e.x - left_) / w * viewport_.width,
          viewport_.y + (top_ - e.y) / h * viewport_.height, e.z};
}

// In perspective the eye must lie strictly in front of the face's plane, so edge-on faces count as
// turned away. The orthographic test ignores the point, because all view rays are parallel.
bool ViewSetup::FacesEye(P3 n, P3 p) const {
  if (perspective_) return Dot(n, Sub(eyeInObject_, p)) > 0.0f;
  return Dot(n, forwardInObject_) < 0.0f;
}

}  // namespace glr

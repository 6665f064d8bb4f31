// The module's 3D transform state: object-to-world (SetWorldMatrix), the
// camera's world matrix (inverted here), the projection and the viewport.
// Camera space is left-handed: X right, Y up, Z forward; screen y grows down.
#pragma once

#include "renderer/gl/matrix_ops.h"

namespace glr {

struct Viewport {
  int x = 0, y = 0, width = 640, height = 480;
};

// A point in clip coordinates plus its view depth (camera-space z).
struct ClipPoint {
  float x, y, z, w;
  float depth;
};

class ViewSetup {
 public:
  ViewSetup();

  void SetViewport(const Viewport& v);
  const Viewport& GetViewport() const { return viewport_; }

  void SetWorld(const M4& objectToWorld);
  void SetCameraWorld(const M4& cameraWorld);
  // Focal length zoom x height/2 pixels on both axes.
  void SetPerspective(float zoom, float nearZ, float farZ);
  // x from left to right, y from top (screen top) to bottom, view depth near..far.
  void SetOrtho(float left, float top, float right, float bottom, float nearZ, float farZ);

  const M4& World() const { return world_; }
  float Near() const { return near_; }
  float Far() const { return far_; }
  bool IsPerspective() const { return perspective_; }

  // Object space (current world matrix) to camera space.
  P3 ToEye(P3 objectPoint) const { return TransformPoint(objectToEye_, objectPoint); }
  // Camera space to clip space.
  ClipPoint ToClip(P3 eye) const;
  // The same two steps as matrices for OpenGL (column-major, column vectors):
  // object to camera space, and camera to clip space exactly as ToClip.
  const M4& ObjectToEye() const { return objectToEye_; }
  M4 ClipMatrix() const;
  // Screen x, y in pixels and view depth; unclamped behind the eye.
  P3 Project(P3 objectPoint) const;
  // True when a face with this object-space normal, through objectPoint,
  // faces the eye (for an orthographic view: faces against the view axis).
  bool FacesEye(P3 objectNormal, P3 objectPoint) const;

 private:
  void Recompute();

  Viewport viewport_;
  M4 world_, view_, objectToEye_;
  P3 eyeInObject_{0, 0, 0};
  P3 forwardInObject_{0, 0, 1};
  bool perspective_ = true;
  float zoom_ = 1.5707964f, near_ = 1.0f, far_ = 1200.0f;
  float left_ = -100, top_ = 100, right_ = 100, bottom_ = -100;
};

}  // namespace glr

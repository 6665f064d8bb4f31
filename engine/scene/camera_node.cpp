/*
 * Derives a camera's view volume and draws it as a see-through gizmo for other cameras. The
 * setters store a value, clamped where needed, and end in Recompute, which rebuilds planes, radius
 * and bounds in camera space; code that writes the fields directly must call Recompute itself. A
 * file-wide pointer holds the current camera without owning it, and the destructor clears it when
 * that camera is destroyed.
 */
#include "engine/scene/camera_node.h"

#include <algorithm>
#include <cmath>

#include "engine/material.h"
#include "engine/render_device.h"

namespace {
CameraNode* g_currentCamera = nullptr;
}  // namespace

CameraNode* CurrentCamera() { return g_currentCamera; }
void SetCurrentCamera(CameraNode* camera) { g_currentCamera = camera; }

// With n below 1 the count stays 0 and both arrays stay null, which delete[] accepts.
PlaneSet::PlaneSet(std::int32_t n) {
  if (n < 1) return;
  count = n;
  planes = new Plane[static_cast<std::size_t>(n)];
  spare = new Plane[static_cast<std::size_t>(n)];
}

PlaneSet::~PlaneSet() {
  delete[] planes;
  delete[] spare;
}

CameraNode::CameraNode() : planes(new PlaneSet(6)) {
  type = NODE_CAMERA;
  flags |= kNodeHidden;
  Recompute();
}

CameraNode::~CameraNode() {
  if (g_currentCamera == this) g_currentCamera = nullptr;
  delete planes;
}

void CameraNode::SetNear(float v) {
  // The limit is the current far distance: with far at 1200, SetNear(2000) stores 1200, so to move
  // both outwards call SetFar first.
  nearZ = std::min(std::max(v, 0.0f), farZ);
  Recompute();
}

void CameraNode::SetFar(float v) {
  farZ = std::max(v, nearZ);
  Recompute();
}

void CameraNode::SetFov(float v) {
  zoom = std::max(v, 0.0f);
  Recompute();
}

void CameraNode::SetWindow(std::int32_t n, float v) {
  if (n >= 1 && n <= 4) window[n - 1] = v;
  Recompute();
}

void CameraNode::SetPerspective(std::int32_t flag) {
  perspective = flag;
  Recompute();
}

void CameraNode::Recompute() {
  const float w1 = window[0], w2 = window[1], w3 = window[2], w4 = window[3];
  // Plane normals and one point on each plane, in camera space.
  Vec3 normal[6], point[6];
  if (perspective != 0) {
    // The arctangent of the cotangent is 90 degrees minus the half angle. With zoom 1, s and c are
    // both about 0.707 and the first plane keeps x >= -z. All four side planes pass through the
    // eye, hence the zero points.
    const float a = std::atan(zoom), s = std::sin(a), c = std::cos(a);
    normal[0] = Vec3(s, 0, c);
    normal[1] = Vec3(-s, 0, c);
    normal[2] = Vec3(0, s, c);
    normal[3] = Vec3(0, -s, c);
    for (int i = 0; i < 4; ++i) point[i] = Vec3(0, 0, 0);
    const float w = farZ / zoom;
    // Distance from the eye to a far corner of a square view: far 1200 and zoom 1.5707964 give w
    // about 764 and a radius of about 1615.
    radius = std::sqrt(farZ * farZ + 2.0f * w * w);
    boundsMin = Vec3(w, w, farZ);
    boundsMax = Vec3(-w, -w, 0.0f);
  } else {
    normal[0] = Vec3(1, 0, 0);
    point[0] = Vec3(w1, 0, 0);
    normal[1] = Vec3(-1, 0, 0);
    point[1] = Vec3(w2, 0, 0);
    normal[2] = Vec3(0, 1, 0);
    point[2] = Vec3(0, w3, 0);
    normal[3] = Vec3(0, -1, 0);
    point[3] = Vec3(0, w4, 0);
    const float hy = std::max(std::fabs(w3), std::fabs(w4));
    const float hx = std::max(std::fabs(w1), std::fabs(w2));
    radius = std::sqrt(farZ * farZ + hy * hy + hx * hx);
    boundsMin = Vec3(w1, w3, farZ);
    boundsMax = Vec3(w2, w4, nearZ);
  }
  normal[4] = Vec3(0, 0, 1);
  point[4] = Vec3(0, 0, nearZ);
  normal[5] = Vec3(0, 0, -1);
  point[5] = Vec3(0, 0, farZ);
  if (planes == nullptr || planes->count < 6) return;
  for (int i = 0; i < 6; ++i) {
    normal[i].Normalize();
    planes->planes[i].normal = normal[i];
    // For the near and far planes this gives nearZ and -farZ: depth 1000 lies inside far 1200
    // because -1000 >= -1200.
    planes->planes[i].distance = Dot(normal[i], point[i]);
  }
}

namespace {
const Material& GizmoMaterial() {
  // Static because the device keeps the pointer after SetMaterial; the lambda fills it once, on
  // first use.
  static Material material;
  static const bool ready = [] {
    material.SetShading(kShadingNone);
    material.SetTransparency(1);
    material.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    material.flags |= kMaterialTwoSided;
    material.alpha = 0.2f;
    return true;
  }();
  (void)ready;
  return material;
}

RenderVertex GizmoVertex(float x, float y, float z) {
  RenderVertex v;
  v.position = Vec3(x, y, z);
  v.normal = Vec3(0, 0, -1);
  v.r = v.g = v.b = v.a = 1.0f;
  v.uv0 = v.uv1 = Vec2(0, 0);
  return v;
}
}  // namespace

std::int32_t CameraNode::Render(RenderDevice* device, CameraNode* camera) {
  if (device == nullptr || camera == this) return 0;
  const float aspect =
      device->viewport[3] != 0 ? float(device->viewport[2]) / float(device->viewport[3]) : 1.0f;
  // SetFov lets a zoom of 0 through, so 1 stands in to keep the divisions below finite.
  const float safeZoom = zoom > 0.0f ? zoom : 1.0f;
  const float farY = farZ / safeZoom, farX = farY * aspect;
  const float nearY = nearZ / safeZoom, nearX = nearY * aspect;
  device->SetWorldMatrix(&world);
  // Corners at the far and near distances: (+x +y), (-x +y), (-x -y), (+x -y).
  const float sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
  RenderVertex farC[4], nearC[4];
  for (int i = 0; i < 4; ++i) {
    farC[i] = GizmoVertex(sx[i] * farX, sy[i] * farY, farZ);
    nearC[i] = GizmoVertex(sx[i] * nearX, sy[i] * nearY, nearZ);
  }
  const RenderVertex eye = GizmoVertex(0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const RenderVertex line[2] = {eye, farC[i]};
    device->DrawLines(line, 2);
  }
  device->SetMaterial(&GizmoMaterial());
  for (int i = 0; i < 4; ++i) {
    // Wraps 3 to 0 so that the last side closes the volume.
    const int j = (i + 1) % 4;
    const RenderVertex side[4] = {nearC[i], farC[i], farC[j], nearC[j]};
    device->DrawPolygon(side, 4);
  }
  return 1;
}

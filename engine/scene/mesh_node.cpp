/*
 * Draws a mesh node and manages mesh data that several nodes can share. Render works in a fixed
 * order: world matrix and lights go to the device, MeshFor picks a mesh by camera distance,
 * BoxOnScreen culls with the matrix already set, then the mesh or its outline is drawn, followed
 * by debug shapes. Culling and light tests read bounds that UpdateBounds copied from the mesh.
 * CopyFrom and ReleaseShared count the holders of one mesh and level-of-detail list through a
 * common Share.
 */
#include "engine/scene/mesh_node.h"

#include <cmath>

#include "engine/material.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/scene_root.h"

struct MeshNode::Share {
  int holders = 1;
};

LodList::~LodList() {
  for (LodEntry& entry : entries) delete entry.mesh;
}

MeshNode::MeshNode() : mesh(new Mesh), lod(new LodList) { type = NODE_MESH; }

MeshNode::MeshNode(std::int32_t vertexCount, std::int32_t faceCount)
    : mesh(new Mesh(vertexCount, faceCount)), lod(new LodList) {
  type = NODE_MESH;
}

MeshNode::~MeshNode() { ReleaseShared(); }

// Gives up this node's hold; a sole owner (no Share) or the last holder deletes the data. With two
// nodes sharing, the count is 2: the first release leaves 1 and deletes nothing, the second
// reaches 0. The pointers end null, so a repeated call is harmless.
void MeshNode::ReleaseShared() {
  const bool last = share_ == nullptr || --share_->holders == 0;
  if (last) {
    delete share_;
    delete mesh;
    delete lod;
  }
  share_ = nullptr;
  mesh = nullptr;
  lod = nullptr;
}

// The node keeps copies, so a later change to the mesh reaches the culling and light tests only
// after another call. Without a mesh the previous bounds stay.
std::int32_t MeshNode::UpdateBounds() {
  if (mesh == nullptr) return 0;
  mesh->ComputeBounds();
  boundsFlags = mesh->flags;
  boundsMin = mesh->boundsMin;
  boundsMax = mesh->boundsMax;
  radius = mesh->radius;
  return 1;
}

void MeshNode::CopyFrom(MeshNode& other) {
  if (&other == this) return;
  ReleaseShared();
  // other becomes a counted holder too, which is why it is not const: a new Share starts at 1 for
  // other, then goes to 2 for this node.
  if (other.share_ == nullptr) other.share_ = new Share;
  ++other.share_->holders;
  share_ = other.share_;
  mesh = other.mesh;
  lod = other.lod;
  name.Copy(other.name);
  UpdateBounds();
}

namespace {
// The eight corners of a box: the z = min face (min x, min y), (max x, min y),
// (max x, max y), (min x, max y), then the same at z = max.
void BoxCorners(const Vec3& a, const Vec3& b, Vec3 (&c)[8]) {
  c[0] = Vec3(a.x, a.y, a.z);
  c[1] = Vec3(b.x, a.y, a.z);
  c[2] = Vec3(b.x, b.y, a.z);
  c[3] = Vec3(a.x, b.y, a.z);
  for (int i = 0; i < 4; ++i) c[i + 4] = Vec3(c[i].x, c[i].y, b.z);
}
}  // namespace

Mesh* MeshNode::MeshFor(float distance) const {
  Mesh* chosen = nullptr;
  // The loop runs on past the first match, so the last entry reached wins, which relies on
  // increasing distances. With entries at 10 and 50, distance 30 picks the first, 60 the second
  // and 5 the node's own mesh.
  if (lod != nullptr && distance != 0.0f)
    for (const LodEntry& entry : lod->entries)
      if (entry.minDistance <= distance) chosen = entry.mesh;
  return chosen != nullptr ? chosen : mesh;
}

// Compares the rectangle and depth range enclosing the projected corners with the viewport and the
// camera's clip distances. The corners are in the node's own space, so the device must already
// hold this node's world matrix. An overlap of the rectangles is enough to pass.
bool MeshNode::BoxOnScreen(RenderDevice* device, const CameraNode* camera) const {
  std::int32_t vp[4];
  GetViewport(device, vp);
  const float x0 = float(vp[0]), y0 = float(vp[1]), w = float(vp[2]), h = float(vp[3]);
  Vec3 lo(1e6f, 1e6f, 1e6f), hi(-1e6f, -1e6f, -1e6f);
  Vec3 corners[8];
  BoxCorners(boundsMin, boundsMax, corners);
  for (const Vec3& corner : corners) {
    Vec3 out;
    device->Project(&out, &corner);
    if (out.z < 0.0f) {  // behind the eye: mirrored through the viewport centre
      // With x0 = 0 and w = 640, an x of 100 becomes 540.
      out.x = 2.0f * x0 + w - out.x;
      out.y = 2.0f * y0 + h - out.y;
    }
    lo = Vec3(std::fmin(lo.x, out.x), std::fmin(lo.y, out.y), std::fmin(lo.z, out.z));
    hi = Vec3(std::fmax(hi.x, out.x), std::fmax(hi.y, out.y), std::fmax(hi.z, out.z));
  }
  return !(lo.x > x0 + w || hi.x < x0 || lo.y > y0 + h || hi.y < y0 || lo.z > camera->farZ ||
           hi.z < camera->nearZ);
}

namespace {
// A default material for outlines and debug lines.
const Material& LineMaterial() {
  static const Material material;
  return material;
}

RenderVertex Coloured(const Vec3& p, float r, float g, float b) {
  RenderVertex v;
  v.position = p;
  v.normal = Vec3(0, 0, 0);
  v.r = r;
  v.g = g;
  v.b = b;
  v.a = 1.0f;
  v.uv0 = v.uv1 = Vec2(0, 0);
  return v;
}

void Line(RenderDevice* device, const Vec3& from, const Vec3& to, float r, float g, float b) {
  const RenderVertex v[2] = {Coloured(from, r, g, b), Coloured(to, r, g, b)};
  device->DrawLines(v, 2);
}

void Axes(RenderDevice* device, const Vec3& o) {
  const float length = 2.0f;
  Line(device, o, o + Vec3(length, 0, 0), 1, 0, 0);
  Line(device, o, o + Vec3(0, length, 0), 0, 1, 0);
  Line(device, o, o + Vec3(0, 0, length), 0, 0, 1);
}
}  // namespace

void MeshNode::DrawOutline(RenderDevice* device, const Mesh* drawn) const {
  device->SetMaterial(&LineMaterial());
  RenderVertex v = Coloured(Vec3(0, 0, 0), 1, 1, 1);
  for (std::int32_t f = 0; f < drawn->faceCount; ++f) {
    const Face& face = drawn->faces[f];
    device->Begin(kPrimLineStrip);
    // Goes one step past the last corner so that the modulo closes the outline: a triangle gives
    // corners 0, 1, 2, 0. The count test keeps an empty face from reaching a modulo by zero.
    for (std::int32_t k = 0; k <= face.count && face.count > 0; ++k) {
      const MeshVertex* corner = face.vertices[k % face.count];
      if (corner == nullptr) continue;
      v.position = corner->position;
      device->Vertex(&v);
    }
    device->Vertex(nullptr);
  }
}

void MeshNode::DrawDebug(RenderDevice* device, std::uint32_t mask) const {
  device->SetMaterial(&LineMaterial());
  if (mask & kDebugBox) {
    Vec3 c[8];
    BoxCorners(boundsMin, boundsMax, c);
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) Line(device, c[e[0]], c[e[1]], 1, 1, 1);
  }
  if (mask & kDebugSphere) {
    const float step = 6.2831855f / 32.0f;
    for (int plane = 0; plane < 3; ++plane) {
      device->Begin(kPrimLineStrip);
      // 33 points make 32 segments; the last point repeats the first angle to close the circle.
      for (int i = 0; i <= 32; ++i) {
        const float s = std::sin(i * step) * radius, c = std::cos(i * step) * radius;
        const Vec3 p = plane == 0 ? Vec3(c, s, 0) : plane == 1 ? Vec3(0, c, s) : Vec3(c, 0, s);
        const RenderVertex v = Coloured(p, 0.5f, 0.5f, 0.6f);
        device->Vertex(&v);
      }
      device->Vertex(nullptr);
    }
  }
  if (mask & kDebugAxes) Axes(device, Vec3(0, 0, 0));
  if (mask & kDebugPivotAxes) Axes(device, pivot);
  if (mesh != nullptr && (mask & kDebugVertexNormals))
    mesh->DrawVertexNormals(device, Vec3(1.0f, 0.4f, 0.4f), 1.0f);
  if (mesh != nullptr && (mask & kDebugFaceNormals))
    mesh->DrawFaceNormals(device, Vec3(0.5f, 0.5f, 0.9f), 1.0f);
}

std::int32_t MeshNode::Render(RenderDevice* device, CameraNode* camera) {
  if (device == nullptr || camera == nullptr) return 0;
  if (drawMode == kDrawNone) return 1;
  SceneRoot* scene = root;
  if (drawMode == kDrawOutline || drawMode == kDrawSolid) device->SetWorldMatrix(&world);
  if (drawMode == kDrawSolid) {
    device->ClearLights();
    for (SceneNode* n = scene != nullptr ? scene->lightList : nullptr; n != nullptr;
         n = n->listLink) {
      const LightNode* light = dynamic_cast<const LightNode*>(n);
      if (light == nullptr || (light->layerMask & layerMask) == 0) continue;
      // A bounded light is added only if its range reaches the node's bounding sphere: range 10
      // and radius 2 admit distances below 12.
      if ((light->boundsFlags & kBoundsBounded) != 0 &&
          !(Length(light->WorldPosition() - WorldPosition()) < light->range + radius))
        continue;
      device->AddLight(light);
    }
  }
  Mesh* drawn = MeshFor(Length(camera->WorldPosition() - WorldPosition()));
  if (!BoxOnScreen(device, camera)) return 0;
  if (scene != nullptr) ++scene->drawnCount;
  if (drawn != nullptr) {
    if (drawMode == kDrawSolid)
      device->DrawMesh(drawn);
    else
      DrawOutline(device, drawn);
  }
  // A bit must be set in both masks, so a node without a scene draws no debug shapes.
  const std::uint32_t mask = (scene != nullptr ? scene->debugMask : 0u) & debugMask;
  if (mask != 0) DrawDebug(device, mask);
  return 1;
}

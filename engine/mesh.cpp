/*
 * Builds, copies and edits polygon meshes, derives their normals and bounds, and draws the normals
 * as debug lines. Faces hold raw pointers into the mesh's vertex array, so CopyFrom and Weld,
 * which replace that array, must re-point every corner. Normals and bounds are stored results:
 * Centre and Scale move positions without refreshing them, while Weld refreshes the normals only.
 * The draw methods read the stored normals, so ComputeNormals has to run first.
 */
#include "engine/mesh.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>

#include "engine/material.h"
#include "engine/render_device.h"

// ---- Face ---------------------------------------------------------------------

namespace {
// Bytes of one vertex slot in a face's block: pointer, uv0, uv1.
constexpr std::size_t kSlotBytes = sizeof(MeshVertex*) + 2 * sizeof(Vec2);
}  // namespace

Face::Face() { SetVertexCount(3); }

// vertices is the start of the single block; uv0 and uv1 point inside it and must not be deleted
// themselves.
Face::~Face() { delete[] reinterpret_cast<unsigned char*>(vertices); }

void Face::SetVertexCount(std::int32_t n) {
  delete[] reinterpret_cast<unsigned char*>(vertices);
  // The fields are cleared before the new allocation, so if it throws the destructor does not free
  // the old block again.
  vertices = nullptr;
  uv0 = uv1 = nullptr;
  count = 0;
  if (n < 1) return;
  const std::size_t slots = static_cast<std::size_t>(n);
  // Pointers come first because they need the strictest alignment. With 8-byte pointers a slot
  // takes 24 bytes, so n = 3 gives 72 bytes with uv0 at offset 24 and uv1 at 48.
  unsigned char* block = new unsigned char[slots * kSlotBytes]();
  vertices = reinterpret_cast<MeshVertex**>(block);
  uv0 = reinterpret_cast<Vec2*>(block + slots * sizeof(MeshVertex*));
  uv1 = uv0 + slots;
  count = n;
}

void Face::FixTextureWrap(std::int32_t set, bool wrapU, bool wrapV) {
  Vec2* uv = set == 0 ? uv0 : uv1;
  if (uv == nullptr || count < 3) return;
  auto fix = [&](float Vec2::*axis) {
    float lo = uv[0].*axis, hi = lo;
    for (int i = 1; i < 3; ++i) {
      lo = std::fmin(lo, uv[i].*axis);
      hi = std::fmax(hi, uv[i].*axis);
    }
    const float spread = hi - lo;
    if (!(spread > 0.8f)) return;
    // For u values 0.95, 0.05 and 0.9 the spread is 0.9 and lift is 1, so 0.05 becomes 1.05 and
    // the triangle no longer runs backwards across the texture.
    const float lift = std::ceil(spread);
    for (int i = 0; i < 3; ++i)
      if (uv[i].*axis < 0.5f) uv[i].*axis += lift;
  };
  if (wrapU) fix(&Vec2::u);
  if (wrapV) fix(&Vec2::v);
}

// ---- Mesh ---------------------------------------------------------------------

Mesh::Mesh(std::int32_t vertexCount_, std::int32_t faceCount_) {
  if (vertexCount_ > 0) {
    vertices = new MeshVertex[static_cast<std::size_t>(vertexCount_)];
    vertexCount = vertexCount_;
  }
  if (faceCount_ > 0) {
    faces = new Face[static_cast<std::size_t>(faceCount_)];
    faceCount = faceCount_;
  }
}

Mesh::~Mesh() { FreeArrays(); }

void Mesh::FreeArrays() {
  delete[] vertices;
  delete[] faces;  // destroys the faces last to first
  // Cleared so that the mesh is a valid empty one; CopyFrom relies on this when the other mesh has
  // no vertices or no faces.
  vertices = nullptr;
  faces = nullptr;
  vertexCount = faceCount = 0;
}

void Mesh::CopyFrom(const Mesh& other) {
  // Copying onto itself would free the source arrays before they are read.
  if (&other == this) return;
  FreeArrays();
  if (other.vertexCount > 0) {
    vertices = new MeshVertex[static_cast<std::size_t>(other.vertexCount)];
    std::memcpy(static_cast<void*>(vertices), other.vertices,
                sizeof(MeshVertex) * static_cast<std::size_t>(other.vertexCount));
    vertexCount = other.vertexCount;
  }
  if (other.faceCount > 0) {
    faces = new Face[static_cast<std::size_t>(other.faceCount)];
    faceCount = other.faceCount;
    for (std::int32_t i = 0; i < faceCount; ++i) {
      const Face& src = other.faces[i];
      Face& dst = faces[i];
      // A new face starts with three slots, so it is resized before the corners are written.
      dst.SetVertexCount(src.count);
      for (std::int32_t k = 0; k < dst.count; ++k) {
        const MeshVertex* v = src.vertices[k];
        // A corner is carried over by its position in the array: one at other.vertices + 5 becomes
        // vertices + 5. A null corner, or one outside the source array, becomes null. The check
        // uses vertexCount, so the vertices have to be copied before the faces.
        const std::ptrdiff_t index = v - other.vertices;
        dst.vertices[k] =
            (v != nullptr && index >= 0 && index < vertexCount) ? vertices + index : nullptr;
        dst.uv0[k] = src.uv0[k];
        dst.uv1[k] = src.uv1[k];
      }
      dst.material = src.material;
      dst.normal = src.normal;
    }
  }
  flags = other.flags;
  boundsMin = other.boundsMin;
  boundsMax = other.boundsMax;
  radius = other.radius;
}

void Mesh::ComputeNormals() {
  // The sums below accumulate in place, so they must start from zero. A vertex that no face uses
  // keeps a zero normal.
  for (std::int32_t i = 0; i < vertexCount; ++i) vertices[i].normal = Vec3(0.0f, 0.0f, 0.0f);
  for (std::int32_t i = 0; i < faceCount; ++i) {
    Face& face = faces[i];
    if (face.count < 3 || face.vertices[0] == nullptr || face.vertices[1] == nullptr ||
        face.vertices[2] == nullptr)
      continue;
    TriangleNormal(face.normal, face.vertices[0]->position, face.vertices[1]->position,
                   face.vertices[2]->position);
    // Normalised before summing, so a large face weighs no more than a small one: (0, 0, 1) and
    // (1, 0, 0) give a shared vertex about (0.71, 0, 0.71). Skipped faces keep the normal they
    // had.
    face.normal.Normalize();
    for (std::int32_t k = 0; k < face.count; ++k)
      if (face.vertices[k] != nullptr) face.vertices[k]->normal += face.normal;
  }
  for (std::int32_t i = 0; i < vertexCount; ++i) vertices[i].normal.Normalize();
}

namespace {
// Per-axis fold of the vertex positions, starting from `start`.
Vec3 FoldPositions(const MeshVertex* vertices, std::int32_t count, float start,
                   float (*pick)(float, float)) {
  // With no vertices the start value itself is returned. fmin and fmax pass over a NaN coordinate,
  // so it does not spoil the result.
  Vec3 out(start, start, start);
  for (std::int32_t i = 0; i < count; ++i) {
    const Vec3& p = vertices[i].position;
    out.x = pick(out.x, p.x);
    out.y = pick(out.y, p.y);
    out.z = pick(out.z, p.z);
  }
  return out;
}
}  // namespace

Vec3 Mesh::BoundsMin() const {
  return FoldPositions(vertices, vertexCount, FLT_MAX,
                       [](float a, float b) { return std::fmin(a, b); });
}

Vec3 Mesh::BoundsMax() const {
  return FoldPositions(vertices, vertexCount, -FLT_MAX,
                       [](float a, float b) { return std::fmax(a, b); });
}

void Mesh::ComputeBounds() {
  boundsMin = BoundsMin();
  boundsMax = BoundsMax();
  // Squared lengths are compared and one root is taken at the end. The radius is measured from the
  // origin, not the box centre: a single vertex at (3, 4, 0) gives 5.
  float largest = 0.0f;
  for (std::int32_t i = 0; i < vertexCount; ++i)
    largest = std::fmax(largest, LengthSq(vertices[i].position));
  radius = std::sqrt(largest);
}

void Mesh::Centre() {
  // A box from 2 to 6 on one axis shifts by 4 and ends up from -2 to 2.
  const Vec3 shift = (BoundsMin() + BoundsMax()) * 0.5f;
  for (std::int32_t i = 0; i < vertexCount; ++i) vertices[i].position -= shift;
}

void Mesh::Scale(float s) {
  for (std::int32_t i = 0; i < vertexCount; ++i) vertices[i].position *= s;
}

Material** Mesh::Materials() const {
  if (faceCount < 1) return nullptr;
  // Room for a different material on each face plus the closing null. Faces with materials A, B,
  // A, none, C give A, B, null.
  Material** list = new Material*[static_cast<std::size_t>(faceCount) + 1];
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < faceCount; ++i) {
    Material* m = faces[i].material;
    bool seen = false;
    for (std::int32_t k = 0; k < n && !seen; ++k) seen = list[k] == m;
    if (seen) continue;
    if (m == nullptr) break;  // a face without material ends the list
    list[n++] = m;
  }
  list[n] = nullptr;
  return list;
}

namespace {
// Exact position equality as a hash key (-0 and +0 are the same position).
struct PositionKey {
  float x, y, z;
  bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PositionHash {
  std::size_t operator()(const PositionKey& k) const {
    // Both zeros compare equal, so they must hash alike; -0 is turned into +0 before its bits are
    // taken.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f == 0.0f ? 0.0f : f); };
    std::size_t h = bits(k.x);
    h = h * 0x9E3779B97F4A7C15ull ^ bits(k.y);
    h = h * 0x9E3779B97F4A7C15ull ^ bits(k.z);
    return h;
  }
};
}  // namespace

std::int32_t Mesh::Weld(float step) {
  if (step == 0.0f || std::isnan(step) || vertexCount < 1) return 0;
  const float inverse = 1.0f / step;
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    Vec3& p = vertices[i].position;
    // With step 0.5, 1.3 becomes trunc(2.6) * 0.5 = 1.0 and -1.3 becomes -1.0. Truncation makes
    // the cell around zero twice as wide, as -0.4 and 0.4 both land on 0.
    p.x = std::trunc(p.x * inverse) * step;
    p.y = std::trunc(p.y * inverse) * step;
    p.z = std::trunc(p.z * inverse) * step;
    vertices[i].weldIndex = -1;
  }
  // Indices in first-occurrence order; a position with a NaN equals nothing.
  std::unordered_map<PositionKey, std::int32_t, PositionHash> seen;
  seen.reserve(static_cast<std::size_t>(vertexCount));
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    const Vec3& p = vertices[i].position;
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
      vertices[i].weldIndex = k++;
      continue;
    }
    // k is stored only for a position not met before; otherwise the earlier index comes back.
    // Positions A, B, A get 0, 1, 0 and leave k = 2, so one vertex is removed.
    auto [it, added] = seen.try_emplace(PositionKey{p.x, p.y, p.z}, k);
    if (added) ++k;
    vertices[i].weldIndex = it->second;
  }
  MeshVertex* welded = new MeshVertex[static_cast<std::size_t>(k)];
  // Every old vertex fills its slot, so no slot is left undefined; the faces
  // then copy theirs again in face order and are re-pointed.
  for (std::int32_t i = 0; i < vertexCount; ++i) welded[vertices[i].weldIndex] = vertices[i];
  for (std::int32_t f = 0; f < faceCount; ++f) {
    Face& face = faces[f];
    for (std::int32_t c = 0; c < face.count; ++c) {
      MeshVertex* v = face.vertices[c];
      const std::ptrdiff_t index = v - vertices;
      if (v == nullptr || index < 0 || index >= vertexCount) {
        face.vertices[c] = nullptr;
        continue;
      }
      // Each corner overwrites its shared slot, so merged vertices keep the colour and spare bytes
      // of the last corner visited; nothing is averaged.
      MeshVertex* target = welded + v->weldIndex;
      *target = *v;
      face.vertices[c] = target;
    }
  }
  const std::int32_t removed = vertexCount - k;
  // The old array can go only now, because the loop above still reads vertices and indices through
  // the old pointers.
  delete[] vertices;
  vertices = welded;
  vertexCount = k;
  // Must follow the swap, as it works on vertices and vertexCount; merged vertices now gather
  // normals from all faces that meet there.
  ComputeNormals();
  return removed;
}

namespace {
// The material and vertex the normal debug lines are drawn with.
const Material& DebugLineMaterial() {
  static const Material material;
  return material;
}

void DrawDebugLine(RenderDevice* device, RenderVertex& vertex, const Vec3& start,
                   const Vec3& direction, float length) {
  device->Begin(kPrimLines);
  vertex.position = start;
  device->Vertex(&vertex);
  // The same vertex object carries both end points, so the device has to take what it needs during
  // each call. A zero direction gives a line of no length.
  vertex.position = start + direction * length;
  device->Vertex(&vertex);
  device->Vertex(nullptr);
}

RenderVertex& DebugLineVertex(const Vec3& colour) {
  // One vertex serves both draw methods. Each call rewrites the colour, while normal, alpha and
  // texture coordinates keep their initial zeros.
  static RenderVertex vertex{};
  vertex.r = colour.x;
  vertex.g = colour.y;
  vertex.b = colour.z;
  return vertex;
}
}  // namespace

std::int32_t Mesh::DrawVertexNormals(RenderDevice* device, const Vec3& colour,
                                     float length) const {
  if (device == nullptr) return 0;
  device->SetMaterial(&DebugLineMaterial());
  RenderVertex& vertex = DebugLineVertex(colour);
  for (std::int32_t i = 0; i < vertexCount; ++i)
    DrawDebugLine(device, vertex, vertices[i].position, vertices[i].normal, length);
  return 1;
}

std::int32_t Mesh::DrawFaceNormals(RenderDevice* device, const Vec3& colour, float length) const {
  if (device == nullptr) return 0;
  device->SetMaterial(&DebugLineMaterial());
  RenderVertex& vertex = DebugLineVertex(colour);
  for (std::int32_t i = 0; i < faceCount; ++i) {
    const Face& face = faces[i];
    Vec3 centre(0.0f, 0.0f, 0.0f);
    // Counts only the corners that are set, so null ones do not drag the average, and a face with
    // none avoids a division by zero and draws from the origin.
    std::int32_t used = 0;
    for (std::int32_t c = 0; c < face.count; ++c) {
      if (face.vertices[c] == nullptr) continue;
      centre += face.vertices[c]->position;
      ++used;
    }
    if (used > 0) centre *= 1.0f / static_cast<float>(used);
    DrawDebugLine(device, vertex, centre, face.normal, length);
  }
  return 1;
}

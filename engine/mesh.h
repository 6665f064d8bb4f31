// The engine's polygon model: an array of vertices and an array of faces, each
// face pointing at its vertices and carrying its own texture coordinates,
// material and normal. The renderer module reads meshes by address
// (RenderDevice::DrawMesh), so the layouts are pinned below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/math/render_vertex.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

class Material;
class RenderDevice;

// One vertex; its first 56 bytes have the layout of RenderVertex.
struct MeshVertex {
  Vec3 position{0.0f, 0.0f, 0.0f};  // object space
  Vec3 normal{0.0f, 0.0f, 0.0f};    // set by Mesh::ComputeNormals
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;  // lit colour (level lighting)
  unsigned char spare[32] = {};     // not interpreted; copied with the vertex
  std::int32_t weldIndex = -1;      // index in the welded array; -1 unassigned
};

static_assert(offsetof(MeshVertex, position) == offsetof(RenderVertex, position));
static_assert(offsetof(MeshVertex, normal) == offsetof(RenderVertex, normal));
static_assert(offsetof(MeshVertex, r) == offsetof(RenderVertex, r));
static_assert(offsetof(MeshVertex, a) == offsetof(RenderVertex, a));
static_assert(offsetof(MeshVertex, spare) == 40);
static_assert(offsetof(MeshVertex, weldIndex) == 72);
static_assert(sizeof(MeshVertex) == 76);

// One polygon. Its three per-vertex arrays (vertex pointers, uv0, uv1) live in
// one block owned by the face.
class Face {
 public:
  Face();  // 3 vertex slots, all zero
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // Frees the block and allocates one for n vertices (zeroed); n < 1 leaves
  // no slots (count 0).
  void SetVertexCount(std::int32_t n);

  // On uv set 0 or 1, over the first three vertices: where the spread of u
  // (wrapU) or v (wrapV) exceeds 0.8, every value below 0.5 is raised by
  // ceil(spread), undoing a texture seam.
  void FixTextureWrap(std::int32_t set, bool wrapU, bool wrapV);

  std::uint32_t flags = 0;
  std::int32_t count = 0;              // number of vertices
  MeshVertex** vertices = nullptr;     // count pointers into the mesh's vertex array
  Vec2* uv0 = nullptr;                 // count first texture coordinates
  Vec2* uv1 = nullptr;                 // count second texture coordinates
  Material* material = nullptr;        // not owned
  Vec3 normal{0.0f, 0.0f, 0.0f};       // set by Mesh::ComputeNormals
};

static_assert(offsetof(Face, flags) == 0);
static_assert(offsetof(Face, count) == 4);
static_assert(offsetof(Face, vertices) == 8);
static_assert(offsetof(Face, uv0) == 16);
static_assert(offsetof(Face, uv1) == 24);
static_assert(offsetof(Face, material) == 32);
static_assert(offsetof(Face, normal) == 40);
static_assert(sizeof(Face) == 56);

// Mesh::flags bits set at construction.
inline constexpr std::uint32_t kMeshDefaultFlags = 3u;

class Mesh {
 public:
  Mesh() = default;  // empty: no arrays, bounds and radius 0, flags 3
  // Both arrays allocated: vertices zeroed, faces with 3 zeroed slots and no
  // material. Counts below 1 give no array.
  Mesh(std::int32_t vertexCount, std::int32_t faceCount);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Replaces this mesh's contents with a deep copy of other: new arrays,
  // vertices copied, each face re-pointed at the same indices of the new
  // vertex array, texture coordinates, material and normal copied; flags,
  // bounds and radius copied; face flags stay 0.
  void CopyFrom(const Mesh& other);

  // Face normals from the first three corners, vertex normals the normalised
  // sum of the normals of the faces using them. Faces with fewer than three
  // corners are skipped.
  void ComputeNormals();

  // Per-axis minimum / maximum of the positions; (+-3.4028235e38 x 3) when
  // there are no vertices.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  // Stores boundsMin, boundsMax and radius (largest distance from the origin).
  void ComputeBounds();
  // Moves every vertex so the bounding box is centred on the origin (bounds
  // are not recomputed).
  void Centre();
  // Multiplies every position by s.
  void Scale(float s);

  // A new null-terminated array (delete[] by the caller) of the distinct face
  // materials in first-use order; a face without material ends the list
  // there. Null when the mesh has no faces.
  Material** Materials() const;

  // Snaps positions to a grid of the given step (toward zero), merges
  // vertices with equal positions, re-points the faces and recomputes the
  // normals. Returns the number of vertices removed; a step of 0 (or not a
  // number) changes nothing and returns 0.
  std::int32_t Weld(float step);

  // Debug lines along every vertex normal / from every face centre along its
  // normal, length units long, in the given colour. 0 without a device.
  std::int32_t DrawVertexNormals(RenderDevice* device, const Vec3& colour, float length) const;
  std::int32_t DrawFaceNormals(RenderDevice* device, const Vec3& colour, float length) const;

  std::uint32_t spare = 0;
  std::uint32_t flags = kMeshDefaultFlags;
  Vec3 boundsMin{0.0f, 0.0f, 0.0f};  // set by ComputeBounds
  Vec3 boundsMax{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  std::int32_t vertexCount = 0;
  std::int32_t faceCount = 0;
  MeshVertex* vertices = nullptr;  // vertexCount elements, owned
  Face* faces = nullptr;           // faceCount elements, owned

 private:
  void FreeArrays();
};

static_assert(offsetof(Mesh, flags) == 4);
static_assert(offsetof(Mesh, boundsMin) == 8);
static_assert(offsetof(Mesh, boundsMax) == 20);
static_assert(offsetof(Mesh, radius) == 32);
static_assert(offsetof(Mesh, vertexCount) == 36);
static_assert(offsetof(Mesh, faceCount) == 40);
static_assert(offsetof(Mesh, vertices) == 48);
static_assert(offsetof(Mesh, faces) == 56);
static_assert(sizeof(Mesh) == 64);

// Each mesh's static vertex data in one shared GL buffer: one vertex per
// face corner with its object-space position, lit colour and texture
// coordinates, in a range of its own. A mesh's range is rebuilt only when
// the mesh, its materials' colours or the light it was lit with change; a
// copy of what it was built from tells a change. Per frame only the faces
// that face the eye are listed for drawing. Sharing one buffer lets draws
// of different meshes keep the same vertex arrays.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/mesh.h"
#include "renderer/gl/draw_batch.h"
#include "renderer/gl/matrix_ops.h"

class Material;

namespace glr {

class MeshBuffers {
 public:
  // One face as built: its corners in the buffer from first on, the normal
  // and first corner's position for the face-to-eye test, and where its
  // corner arrays were. count 0: the face is not drawn (fewer than three
  // corners or a missing vertex).
  struct FaceInfo {
    P3 normal, at;
    std::uint32_t first = 0;
    std::int32_t count = 0;
    const Material* material = nullptr;  // the face's, or the mesh's fallback
    const void* arrays[3] = {};          // the face's vertices, uv0 and uv1
  };
  // Consecutive faces of one material, with what their colours came from.
  struct Run {
    const Material* material = nullptr;
    std::uint32_t firstFace = 0, endFace = 0;
    bool triangles = true;  // every face drawn has three corners
    int shading = 0, transparency = 0;
    float colour[3] = {0, 0, 0};
    float alpha = 1.0f;
  };
  // What a vertex is drawn from: position, normal and colour.
  struct VertexHead {
    std::uint64_t words[5];
  };
  struct Entry {
    // The entry's vertices in the shared buffer from base on (when placed),
    // and their copy, kept for repacking the buffer.
    std::uint32_t base = 0;
    bool placed = false;
    std::vector<BufferVertex> data;
    bool built = false;
    std::uint64_t lightGeneration = 0;
    std::uint64_t lastFrame = 0;
    const MeshVertex* vertexArray = nullptr;
    std::vector<VertexHead> vertices;
    std::vector<FaceInfo> faces;
    // Per drawn corner, in buffer order: the vertex pointer, uv0 and uv1,
    // as three words each.
    std::vector<std::uint64_t> corners;
    std::vector<Run> runs;
  };

  MeshBuffers() = default;
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;

  // The entry of a mesh (made empty when new), marked as drawn this frame.
  Entry& Get(const Mesh* key, std::uint64_t frame);
  // True when the mesh's vertices and faces are those the entry was built
  // from (materials by address; their colours are checked by the caller).
  static bool Matches(const Entry& e, const Mesh& mesh, const Material* fallback);
  // Records the mesh in the entry (vertices, faces, corners, runs) and
  // reports false when it cannot be buffered (a vertex outside its array).
  static bool Record(Entry& e, const Mesh& mesh, const Material* fallback);
  // Stores the entry's vertex data in the shared buffer, in its own range
  // (the GL array buffer binding changes). False when the buffer cannot
  // hold it.
  bool Upload(Entry& e, const std::vector<BufferVertex>& data);
  GLuint Buffer() const { return buffer_; }

  // Forgets the meshes not drawn for a while.
  void Sweep(std::uint64_t frame);
  // Deletes the buffer (needs the context current) / forgets it.
  void Release();
  void Abandon();
  std::size_t Size() const { return entries_.size(); }

 private:
  // Places every placed entry anew from the start, leaving room for extra
  // vertices more, and uploads them all.
  bool Repack(std::size_t extra);

  std::unordered_map<const Mesh*, Entry> entries_;
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0, used_ = 0;  // in vertices
};

// The faces of one run to draw this frame: spans of neighbouring triangles,
// an index list of the other faces' fans, and the faces counted.
struct FacingList {
  std::vector<GLuint> indices;
  std::vector<GLint> firsts;
  std::vector<GLsizei> counts;
  GLuint lo = 0, hi = 0;  // the range of the indices
  int in = 0, out = 0;    // faces looked at / passing the test
};

}  // namespace glr

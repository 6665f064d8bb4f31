#include "renderer/gl/mesh_buffers.h"

#include <cstring>

#include "renderer/gl/gl_api.h"

namespace glr {

namespace {

// Frames a mesh may go undrawn before its buffer is deleted.
constexpr std::uint64_t kIdleFrames = 120;
constexpr float kNoUv[2] = {0, 0};

// Bitwise, so that a value that is not a number still equals itself.
bool SameBits(const void* a, const void* b, std::size_t bytes) {
  return std::memcmp(a, b, bytes) == 0;
}

bool Drawable(const Face& face) {
  if (face.count < 3 || !face.vertices) return false;
  for (std::int32_t k = 0; k < face.count; ++k)
    if (!face.vertices[k]) return false;
  return true;
}

const float* UvOf(const Vec2* uv, std::int32_t k) {
  return uv ? reinterpret_cast<const float*>(&uv[k]) : kNoUv;
}

}  // namespace

MeshBuffers::Entry& MeshBuffers::Get(const Mesh* key, std::uint64_t frame) {
  Entry& e = entries_[key];
  e.lastFrame = frame;
  return e;
}

bool MeshBuffers::Matches(const Entry& e, const Mesh& mesh, const Material* fallback) {
  if (!e.built || !mesh.vertices || !mesh.faces) return false;
  const std::size_t n = mesh.vertexCount > 0 ? static_cast<std::size_t>(mesh.vertexCount) : 0;
  const std::size_t faces = mesh.faceCount > 0 ? static_cast<std::size_t>(mesh.faceCount) : 0;
  if (n != e.vertices.size() || faces != e.faces.size()) return false;
  if (!SameBits(mesh.vertices, e.vertices.data(), n * sizeof(MeshVertex))) return false;
  const MeshVertex* base = mesh.vertices;
  for (std::size_t f = 0; f < faces; ++f) {
    const Face& face = mesh.faces[f];
    const FaceInfo& info = e.faces[f];
    if ((face.material ? face.material : fallback) != info.material) return false;
    if (info.count == 0) {
      if (Drawable(face)) return false;
      continue;
    }
    if (face.count != info.count || !face.vertices ||
        !SameBits(&face.normal, &info.normal, sizeof info.normal))
      return false;
    const Corner* c = e.corners.data() + info.first;
    for (std::int32_t k = 0; k < face.count; ++k) {
      if (face.vertices[k] != base + c[k].vertex ||
          !SameBits(UvOf(face.uv0, k), c[k].uv0, sizeof c[k].uv0) ||
          !SameBits(UvOf(face.uv1, k), c[k].uv1, sizeof c[k].uv1))
        return false;
    }
  }
  return true;
}

bool MeshBuffers::Record(Entry& e, const Mesh& mesh, const Material* fallback) {
  e.built = false;
  e.corners.clear();
  e.runs.clear();
  if (!mesh.vertices || mesh.vertexCount <= 0 || !mesh.faces || mesh.faceCount <= 0) return false;
  const MeshVertex* base = mesh.vertices;
  const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
  const auto begin = reinterpret_cast<std::uintptr_t>(base);
  const auto end = reinterpret_cast<std::uintptr_t>(base + n);
  e.vertices.assign(base, base + n);
  e.faces.assign(static_cast<std::size_t>(mesh.faceCount), FaceInfo{});
  for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face& face = mesh.faces[f];
    FaceInfo& info = e.faces[f];
    info.material = face.material ? face.material : fallback;
    if (e.runs.empty() || e.runs.back().material != info.material) {
      Run r;
      r.material = info.material;
      r.firstFace = static_cast<std::uint32_t>(f);
      e.runs.push_back(r);
    }
    e.runs.back().endFace = static_cast<std::uint32_t>(f) + 1;
    if (!Drawable(face)) continue;
    for (std::int32_t k = 0; k < face.count; ++k) {
      const auto at = reinterpret_cast<std::uintptr_t>(face.vertices[k]);
      // Only vertices of the mesh's own array are kept track of.
      if (at < begin || at >= end || (at - begin) % sizeof(MeshVertex) != 0) return false;
    }
    info.count = face.count;
    if (face.count != 3) e.runs.back().triangles = false;
    info.first = static_cast<std::uint32_t>(e.corners.size());
    info.normal = {face.normal.x, face.normal.y, face.normal.z};
    const Vec3& p = face.vertices[0]->position;
    info.at = {p.x, p.y, p.z};
    for (std::int32_t k = 0; k < face.count; ++k) {
      Corner c;
      c.vertex = static_cast<std::int32_t>(face.vertices[k] - base);
      std::memcpy(c.uv0, UvOf(face.uv0, k), sizeof c.uv0);
      std::memcpy(c.uv1, UvOf(face.uv1, k), sizeof c.uv1);
      e.corners.push_back(c);
    }
  }
  e.built = true;
  return true;
}

void MeshBuffers::Upload(Entry& e, const std::vector<BufferVertex>& data) {
  GlApi& gl = Gl();
  if (!e.buffer) gl.GenBuffers(1, &e.buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, e.buffer);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(BufferVertex)),
                data.data(), GL_STATIC_DRAW);
}

void MeshBuffers::Sweep(std::uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame - it->second.lastFrame > kIdleFrames) {
      if (it->second.buffer) Gl().DeleteBuffers(1, &it->second.buffer);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshBuffers::Release() {
  for (auto& [key, e] : entries_)
    if (e.buffer) Gl().DeleteBuffers(1, &e.buffer);
  entries_.clear();
}

}  // namespace glr

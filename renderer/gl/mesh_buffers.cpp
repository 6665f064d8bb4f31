/*
 * Keeps a record of each mesh as it was last built and packs the vertex data of all meshes into
 * one GL buffer. Record fills an entry with bitwise copies and addresses, and Matches later
 * compares the live mesh with them. Upload gives the entry a range at the end of the used part, or
 * overwrites its old range when the size is unchanged. When the space runs out, Repack lays all
 * placed entries out again from their CPU copies, so an entry's base can change during another
 * entry's Upload. Sweep drops entries by the frame number that Get stamps on them.
 */
#include "renderer/gl/mesh_buffers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "renderer/gl/gl_api.h"

namespace glr {

namespace {

// Frames a mesh may go undrawn before its buffer is deleted.
constexpr std::uint64_t kIdleFrames = 120;
// Vertices compared between checks for a difference.
constexpr std::size_t kVertexStep = 64;

// The head is the vertex's leading bytes up to and including a, so one memcpy takes everything
// compared; moving a field in MeshVertex must not break this.
static_assert(offsetof(MeshVertex, a) + sizeof(float) == sizeof(MeshBuffers::VertexHead));

// Bitwise, so that a value that is not a number still equals itself.
bool SameBits(const void* a, const void* b, std::size_t bytes) {
  return std::memcmp(a, b, bytes) == 0;
}

// Record and Matches share this test, so both agree on which faces have corners stored.
bool Drawable(const Face& face) {
  if (face.count < 3 || !face.vertices) return false;
  for (std::int32_t k = 0; k < face.count; ++k)
    if (!face.vertices[k]) return false;
  return true;
}

std::uint64_t Word(const void* p) {
  // Copied rather than cast, so neither alignment nor type aliasing matters.
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

std::uint64_t PointerWord(const MeshVertex* v) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v));
}

std::uint64_t UvWord(const Vec2* uv, std::int32_t k) {
  static_assert(sizeof(Vec2) == sizeof(std::uint64_t));
  // A missing array and a coordinate pair of zero bits both give 0; Matches tells them apart by
  // comparing the array addresses as well.
  return uv ? Word(&uv[k]) : 0;
}

// The vertices' heads against the kept ones, a block at a time.
bool SameHeads(const MeshVertex* v, const MeshBuffers::VertexHead* kept, std::size_t n) {
  // Differences are gathered without branching inside a block, and the early exit comes once per
  // 64 vertices.
  for (std::size_t i = 0; i < n; i += kVertexStep) {
    const std::size_t end = std::min(n, i + kVertexStep);
    std::uint64_t diff = 0;
    for (std::size_t j = i; j < end; ++j) {
      MeshBuffers::VertexHead h;
      std::memcpy(h.words, &v[j], sizeof h.words);
      for (int k = 0; k < 5; ++k) diff |= h.words[k] ^ kept[j].words[k];
    }
    if (diff) return false;
  }
  return true;
}

}  // namespace

MeshBuffers::Entry& MeshBuffers::Get(const Mesh* key, std::uint64_t frame) {
  // References into an unordered_map survive later insertions, so the entry stays valid until it
  // is erased by Sweep or the map is cleared.
  Entry& e = entries_[key];
  e.lastFrame = frame;
  return e;
}

bool MeshBuffers::Matches(const Entry& e, const Mesh& mesh, const Material* fallback) {
  if (!e.built || !mesh.vertices || !mesh.faces || mesh.vertices != e.vertexArray) return false;
  const std::size_t n = mesh.vertexCount > 0 ? static_cast<std::size_t>(mesh.vertexCount) : 0;
  const std::size_t faces = mesh.faceCount > 0 ? static_cast<std::size_t>(mesh.faceCount) : 0;
  if (n != e.vertices.size() || faces != e.faces.size()) return false;
  if (!SameHeads(mesh.vertices, e.vertices.data(), n)) return false;
  for (std::size_t f = 0; f < faces; ++f) {
    const Face& face = mesh.faces[f];
    const FaceInfo& info = e.faces[f];
    // Fallback is applied as in Record, so a new fallback counts as a change for faces without
    // their own material.
    if ((face.material ? face.material : fallback) != info.material) return false;
    if (info.count == 0) {
      // A face skipped at build time has no corners to compare; it matches as long as it still
      // can't be drawn.
      if (Drawable(face)) return false;
      continue;
    }
    if (face.count != info.count || face.vertices != info.arrays[0] ||
        face.uv0 != info.arrays[1] || face.uv1 != info.arrays[2] ||
        !SameBits(&face.normal, &info.normal, sizeof info.normal))
      return false;
    // Three words are kept per corner: after one triangle, the next face has first 3 and its words
    // start at index 9.
    const std::uint64_t* c = e.corners.data() + std::size_t{info.first} * 3;
    std::uint64_t diff = 0;
    for (std::int32_t k = 0; k < face.count; ++k, c += 3)
      diff |= (PointerWord(face.vertices[k]) ^ c[0]) | (UvWord(face.uv0, k) ^ c[1]) |
              (UvWord(face.uv1, k) ^ c[2]);
    if (diff) return false;
  }
  return true;
}

bool MeshBuffers::Record(Entry& e, const Mesh& mesh, const Material* fallback) {
  // Cleared first, so that after a failure Matches rejects the entry.
  e.built = false;
  e.corners.clear();
  e.runs.clear();
  if (!mesh.vertices || mesh.vertexCount <= 0 || !mesh.faces || mesh.faceCount <= 0) return false;
  const MeshVertex* base = mesh.vertices;
  const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
  const auto begin = reinterpret_cast<std::uintptr_t>(base);
  const auto end = reinterpret_cast<std::uintptr_t>(base + n);
  e.vertexArray = base;
  e.vertices.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    std::memcpy(e.vertices[i].words, &base[i], sizeof e.vertices[i].words);
  e.faces.assign(static_cast<std::size_t>(mesh.faceCount), FaceInfo{});
  for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face& face = mesh.faces[f];
    FaceInfo& info = e.faces[f];
    info.material = face.material ? face.material : fallback;
    // Only neighbouring faces are joined, which keeps face order: materials A, A, B, A give three
    // runs, over faces 0-2, 2-3 and 3-4 with the end excluded. Faces that are not drawn belong to
    // runs too.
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
    // Counted in corners from the start of the entry's own data, not of the shared buffer, so a
    // repack leaves it valid.
    info.first = static_cast<std::uint32_t>(e.corners.size() / 3);
    info.normal = {face.normal.x, face.normal.y, face.normal.z};
    const Vec3& p = face.vertices[0]->position;
    info.at = {p.x, p.y, p.z};
    info.arrays[0] = face.vertices;
    info.arrays[1] = face.uv0;
    info.arrays[2] = face.uv1;
    for (std::int32_t k = 0; k < face.count; ++k) {
      e.corners.push_back(PointerWord(face.vertices[k]));
      e.corners.push_back(UvWord(face.uv0, k));
      e.corners.push_back(UvWord(face.uv1, k));
    }
  }
  e.built = true;
  return true;
}

bool MeshBuffers::Upload(Entry& e, const std::vector<BufferVertex>& data) {
  GlApi& gl = Gl();
  constexpr std::size_t kVertexBytes = sizeof(BufferVertex);
  const bool inPlace = e.placed && e.data.size() == data.size();
  e.data = data;
  if (!inPlace) {
    // The old range, if any, is left unused until the next repack.
    e.placed = false;
    // The entry must not be marked placed here: Repack copies every placed entry, and this one's
    // vertices are already counted as extra. Repack also resets used_, so base is read only
    // afterwards.
    if (used_ + data.size() > capacity_ && !Repack(data.size())) return false;
    e.base = static_cast<std::uint32_t>(used_);
    used_ += data.size();
    e.placed = true;
  }
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(e.base * kVertexBytes),
                   static_cast<GLsizeiptr>(data.size() * kVertexBytes), data.data());
  return true;
}

bool MeshBuffers::Repack(std::size_t extra) {
  constexpr std::size_t kMinCapacity = 16384;
  constexpr std::size_t kMaxVertices = std::size_t{1} << 31;
  std::size_t live = extra;
  for (const auto& [key, e] : entries_)
    if (e.placed) live += e.data.size();
  // Capacity is twice the live count, so this limit keeps it within 2^31 vertices and each base
  // within 32 bits.
  if (live > kMaxVertices / 2) return false;
  GlApi& gl = Gl();
  if (!buffer_) gl.GenBuffers(1, &buffer_);
  // The spare half delays the next repack: 10000 live vertices get room for 20000, while 5000 get
  // the minimum of 16384.
  capacity_ = std::max(kMinCapacity, live * 2);
  std::vector<BufferVertex> all;
  all.reserve(live);
  for (auto& [key, e] : entries_) {
    if (!e.placed) continue;
    e.base = static_cast<std::uint32_t>(all.size());
    all.insert(all.end(), e.data.begin(), e.data.end());
  }
  used_ = all.size();
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  // New storage replaces the old contents, which is why the entries' CPU copies are uploaded again
  // below.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(BufferVertex)),
                nullptr, GL_STATIC_DRAW);
  if (!all.empty())
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(all.size() * sizeof(BufferVertex)),
                     all.data());
  return true;
}

void MeshBuffers::Sweep(std::uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A mesh last drawn in frame 100 survives frame 220 and goes in 221. The subtraction is
    // unsigned, so frame must not be behind lastFrame. The erased range is reclaimed only by a
    // repack.
    if (frame - it->second.lastFrame > kIdleFrames)
      it = entries_.erase(it);
    else
      ++it;
  }
}

void MeshBuffers::Release() {
  if (buffer_) Gl().DeleteBuffers(1, &buffer_);
  Abandon();
}

// Makes no GL call, so it works without a context. With capacity back at 0, the next non-empty
// Upload goes through Repack, which creates a new buffer.
void MeshBuffers::Abandon() {
  entries_.clear();
  buffer_ = 0;
  capacity_ = used_ = 0;
}

}  // namespace glr

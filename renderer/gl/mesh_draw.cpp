// The drawing core's engine meshes: opaque faces from each mesh's vertex
// buffer through the loaded matrices, the rest face by face.
#include <algorithm>
#include <cstring>

#include "engine/material.h"
#include "engine/mesh.h"
#include "renderer/gl/engine_records.h"
#include "renderer/gl/gl_api.h"
#include "renderer/gl/render_core.h"

namespace glr {

namespace {

// Meshes from this many vertices on are checked on the helper thread; for
// smaller ones handing the check over costs more than it saves.
constexpr std::int32_t kHelperVertices = 256;

// Lists the run's faces that face the eye (every face when two-sided).
void ListFaces(const MeshBuffers::Entry& e, const MeshBuffers::Run& run, const ViewSetup& view,
               bool twoSided, FacingList& list) {
  list.indices.clear();
  list.firsts.clear();
  list.counts.clear();
  list.in = list.out = 0;
  GLuint lo = ~GLuint{0}, hi = 0;
  for (std::uint32_t f = run.firstFace; f < run.endFace; ++f) {
    const MeshBuffers::FaceInfo& info = e.faces[f];
    if (info.count == 0) continue;
    ++list.in;
    if (!twoSided && !view.FacesEye(info.normal, info.at)) continue;
    ++list.out;
    const GLuint first = e.base + info.first;
    if (run.triangles) {
      // Faces next to each other in the buffer draw as one span.
      if (!list.firsts.empty() &&
          static_cast<GLuint>(list.firsts.back() + list.counts.back()) == first)
        list.counts.back() += 3;
      else
        list.firsts.push_back(static_cast<GLint>(first)), list.counts.push_back(3);
      continue;
    }
    // A fan of triangles over the face's corners.
    for (std::int32_t i = 1; i + 1 < info.count; ++i) {
      list.indices.push_back(first);
      list.indices.push_back(first + i);
      list.indices.push_back(first + i + 1);
    }
    lo = std::min(lo, first);
    hi = std::max(hi, first + static_cast<GLuint>(info.count) - 1);
  }
  list.lo = lo;
  list.hi = hi;
}

// Lists the faces of every run drawn from the buffer (not the translucent
// ones, which go face by face), with the flags the run's surface will have.
void ListAllFaces(const MeshBuffers::Entry& e, const ViewSetup& view,
                  std::vector<FacingList>& lists) {
  if (lists.size() < e.runs.size()) lists.resize(e.runs.size());
  for (std::size_t r = 0; r < e.runs.size(); ++r) {
    const MaterialInfo m = DescribeMaterial(e.runs[r].material);
    if (m.flags & kMaterialBlend) continue;
    ListFaces(e, e.runs[r], view, (m.flags & kMaterialTwoSided) != 0, lists[r]);
  }
}

struct CheckJob {
  const MeshBuffers::Entry* entry;
  const Mesh* mesh;
  const Material* fallback;
  const ViewSetup* view;
  std::vector<FacingList>* lists;
};

// The change check and, when the buffer is current, the faces to draw.
bool RunCheck(const void* arg) {
  const auto* job = static_cast<const CheckJob*>(arg);
  if (!MeshBuffers::Matches(*job->entry, *job->mesh, job->fallback)) return false;
  ListAllFaces(*job->entry, *job->view, *job->lists);
  return true;
}

bool SameColours(const MeshBuffers::Run& r, const Surface& s) {
  return r.shading == s.shading && r.transparency == s.transparency &&
         std::memcmp(r.colour, s.colour, sizeof r.colour) == 0 &&
         std::memcmp(&r.alpha, &s.alpha, sizeof r.alpha) == 0;
}

}  // namespace

void RenderCore::ReadyVertexCache() {
  if (cacheReady_) return;
  cache_.assign(cacheSize_, CachedVertex{});
  cacheReady_ = true;
}

void RenderCore::MeshFaceOf(const Mesh& mesh, int f, const Surface& s) {
  const Face& face = mesh.faces[f];
  if (face.count < 3 || !face.vertices) return;
  ReadyVertexCache();
  const std::size_t vertexCount =
      mesh.vertices && mesh.vertexCount > 0 ? static_cast<std::size_t>(mesh.vertexCount) : 0;
  refs_.resize(face.count);
  for (std::int32_t k = 0; k < face.count; ++k) {
    const MeshVertex* v = face.vertices[k];
    if (!v) return;
    const std::ptrdiff_t index = mesh.vertices ? v - mesh.vertices : -1;
    refs_[k] = {reinterpret_cast<const float*>(v),
                face.uv0 ? reinterpret_cast<const float*>(&face.uv0[k]) : nullptr,
                face.uv1 ? reinterpret_cast<const float*>(&face.uv1[k]) : nullptr,
                (index >= 0 && static_cast<std::size_t>(index) < vertexCount)
                    ? static_cast<int>(index)
                    : -1};
  }
  MeshFace(s, refs_.data(), face.count, {face.normal.x, face.normal.y, face.normal.z}, f);
}

bool RenderCore::CurrentBuffer(MeshBuffers::Entry& e, const Mesh& mesh,
                               const Material* fallback) {
  bool same = false;
  facesListed_ = false;
  if (lit_ && e.lightGeneration == lit_->generation) {
    // A large mesh is checked (and its faces listed) on the helper while the
    // draw before it goes to GL; the mesh, the entry and the view are left
    // alone until the check is done.
    const CheckJob job{&e, &mesh, fallback, &view_, &facing_};
    if (mesh.vertexCount >= kHelperVertices && helper_.Post(RunCheck, &job)) {
      batch_.SubmitPending();
      same = facesListed_ = helper_.Wait();
    } else {
      same = MeshBuffers::Matches(e, mesh, fallback);
    }
  }
  // The draw before goes out before buffers or textures may change.
  batch_.SubmitPending();
  if (!same && !MeshBuffers::Record(e, mesh, fallback)) return false;
  // Surfaces are resolved on every draw: their textures may have changed.
  runSurfaces_.resize(e.runs.size());
  for (std::size_t r = 0; r < e.runs.size(); ++r) {
    runSurfaces_[r] = Resolve(DescribeMaterial(e.runs[r].material));
    same = same && SameColours(e.runs[r], runSurfaces_[r]);
  }
  if (same) return true;
  facesListed_ = false;  // the rebuilt range may lie elsewhere in the buffer
  ReadyVertexCache();
  bufferData_.resize(e.corners.size() / 3);
  for (std::size_t r = 0; r < e.runs.size(); ++r) {
    MeshBuffers::Run& run = e.runs[r];
    const Surface& s = runSurfaces_[r];
    run.shading = s.shading;
    run.transparency = s.transparency;
    std::memcpy(run.colour, s.colour, sizeof run.colour);
    run.alpha = s.alpha;
    for (std::uint32_t f = run.firstFace; f < run.endFace; ++f) {
      const MeshBuffers::FaceInfo& info = e.faces[f];
      if (info.count == 0) continue;
      // The face as just recorded: every corner is in the mesh's array.
      const Face& face = mesh.faces[f];
      refs_.resize(info.count);
      scratch_.resize(info.count);
      for (std::int32_t k = 0; k < info.count; ++k)
        refs_[k] = {reinterpret_cast<const float*>(face.vertices[k]),
                    face.uv0 ? reinterpret_cast<const float*>(&face.uv0[k]) : nullptr,
                    face.uv1 ? reinterpret_cast<const float*>(&face.uv1[k]) : nullptr,
                    static_cast<int>(face.vertices[k] - mesh.vertices)};
      LitCorners(s, refs_.data(), info.count, info.normal, static_cast<int>(f), scratch_.data());
      for (std::int32_t k = 0; k < info.count; ++k) {
        const GpuVertex& g = scratch_[k];
        const Vec3& p = face.vertices[k]->position;
        bufferData_[info.first + k] = {p.x, p.y, p.z, g.r, g.g, g.b, g.a, g.u0, g.v0, g.u1, g.v1};
      }
    }
  }
  if (!buffers_.Upload(e, bufferData_)) {
    e.built = false;
    AfterForeignGl();
    return false;
  }
  ++bufferUploads_;
  e.lightGeneration = lit_ ? lit_->generation : 0;
  AfterForeignGl();  // the array buffer binding changed
  return true;
}

void RenderCore::DrawMesh(const Mesh& mesh, const Material* fallback) {
  if (!window_.IsOpen() || !mesh.faces || mesh.faceCount <= 0) return;
  const std::size_t vertexCount =
      mesh.vertices && mesh.vertexCount > 0 ? static_cast<std::size_t>(mesh.vertexCount) : 0;
  // The vertex cache is only filled when faces go one by one or the buffer
  // is rebuilt.
  lit_ = meshLights_.Begin(&mesh, vertexCount, static_cast<std::size_t>(mesh.faceCount),
                           view_.World(), lights_, ambient_, frames_);
  cacheSize_ = vertexCount;
  cacheReady_ = false;
  MeshBuffers::Entry* e =
      vertexCount && Gl().HasBuffers() ? &buffers_.Get(&mesh, frames_) : nullptr;
  if (!e || !CurrentBuffer(*e, mesh, fallback)) {
    const Material* last = nullptr;
    Surface surface;
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
      const Material* m = mesh.faces[f].material ? mesh.faces[f].material : fallback;
      if (f == 0 || m != last) surface = Resolve(DescribeMaterial(m));
      last = m;
      MeshFaceOf(mesh, f, surface);
    }
    EndMesh();
    return;
  }
  const M4 clip = view_.ClipMatrix();
  if (!facesListed_) ListAllFaces(*e, view_, facing_);
  for (std::size_t r = 0; r < e->runs.size(); ++r) {
    const MeshBuffers::Run& run = e->runs[r];
    const Surface& s = runSurfaces_[r];
    if (s.deferred) {
      // Translucent faces are sorted with the frame's others, one by one.
      for (std::uint32_t f = run.firstFace; f < run.endFace; ++f)
        if (e->faces[f].count) MeshFaceOf(mesh, static_cast<int>(f), s);
      continue;
    }
    const FacingList& list = facing_[r];
    polygonsIn += list.in;
    polygonsOut += list.out;
    if (list.indices.empty() && list.firsts.empty()) continue;
    DrawState st = Base3D(s);
    st.primitive = GL_TRIANGLES;
    BufferedDraw d;
    d.buffer = buffers_.Buffer();
    d.objectToEye = view_.ObjectToEye().m;
    d.clip = clip.m;
    d.indices = list.indices.data();
    d.count = static_cast<GLsizei>(list.indices.size());
    d.minIndex = list.lo;
    d.maxIndex = list.hi;
    d.firsts = list.firsts.data();
    d.counts = list.counts.data();
    d.spans = static_cast<GLsizei>(list.firsts.size());
    batch_.Draw(st, d);
  }
  EndMesh();
}

}  // namespace glr

// Everything the device draws, in the module's own terms: the window, frame
// phases and clears, 2D and 3D modes, the transform state, CPU lighting,
// culling, deferred translucent faces, fog, textures and the frame grab.
// The device adapter (gl_device) turns the engine's records into these calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "renderer/gl/draw_batch.h"
#include "renderer/gl/frame_keeper.h"
#include "renderer/gl/mesh_buffers.h"
#include "renderer/gl/mesh_light_cache.h"
#include "renderer/gl/gl_window.h"
#include "renderer/gl/helper_thread.h"
#include "renderer/gl/light_set.h"
#include "renderer/gl/texture_table.h"
#include "renderer/gl/view_setup.h"

namespace glr {

// A material as the module reads it.
struct MaterialInfo {
  int shading = 2;       // 0 unlit, 1 flat, 2 smooth
  int transparency = 0;  // alpha: 0 texture, 1 texture x material, 2 vertex
  int blendSrc = 1, blendDst = 0;
  TextureSource texture, secondTexture;
  int stages = 1;  // 2: second texture modulated over the first
  float colour[3] = {0.5f, 0.5f, 0.6f};
  float alpha = 1.0f;
  std::uint32_t flags = 0;  // bit 0 needs blending (drawn deferred), bit 1 two-sided
};

// A material with its textures resolved to GL names, ready for drawing.
struct Surface {
  DrawState state;
  int shading = 2, transparency = 0;
  float colour[3] = {0.5f, 0.5f, 0.6f};
  float alpha = 1.0f;
  bool deferred = false, twoSided = false;
};

// One vertex as callers hand it: data points at position (3 floats),
// normal (3) and colour r, g, b, a (4), the common head of the engine's
// render and mesh vertices.
struct VertexRef {
  const float* data;
  const float* uv0;
  const float* uv1;
  int index;  // position in the mesh's vertex array, -1 outside meshes
};

struct FogInfo {
  float colour[3] = {0.5f, 0.5f, 0.5f};
  bool enabled = false;
  float start = 0.5f, end = 1.0f;  // linear fog range as fractions of the far distance
};

class RenderCore {
 public:
  RenderCore();
  ~RenderCore();

  bool Open(int width, int height, const char* title);
  void Close();
  bool IsOpen() const { return window_.IsOpen(); }

  void SetClearColour(float r, float g, float b);
  void Clear(std::uint32_t flags);
  void FramePhase(int phase);
  void SetRenderState(int state, int value);
  bool In2D() const { return screen2D_; }
  void SetFog(const FogInfo& fog) { fog_ = fog; }

  void SetViewport(const Viewport& v) { view_.SetViewport(v); }
  ViewSetup& View() { return view_; }
  const ViewSetup& View() const { return view_; }

  void ClearLights() { lights_.Clear(); }
  void AddLight(const Light& l) { lights_.Add(l); }
  void SetAmbient(Rgb a) { ambient_ = a; }

  Surface Resolve(const MaterialInfo& m);
  void SetMaterial(const MaterialInfo& m) { current_ = Resolve(m); }
  const Surface& CurrentSurface() const { return current_; }

  // Meshes: BeginMesh, a face at a time, EndMesh. Faces are culled by their
  // stored normal against the eye unless two-sided; lit on the CPU.
  // A mesh key (the engine's mesh) keeps the mesh's light between draws;
  // face is the face's index in it.
  void BeginMesh(std::size_t vertexCount, const void* key = nullptr, std::size_t faceCount = 0);
  void MeshFace(const Surface& s, const VertexRef* v, int count, P3 faceNormal, int face = -1);
  void EndMesh() { lit_ = nullptr; }
  // Meshes whose light is kept.
  std::size_t KeptMeshLights() const { return meshLights_.Size(); }

  // An engine mesh, faces without a material in fallback. Opaque faces are
  // drawn from the mesh's vertex buffer through the current matrices;
  // translucent ones, and meshes whose faces use vertices outside the mesh's
  // array, go face by face as MeshFace does. Same image either way.
  void DrawMesh(const Mesh& mesh, const Material* fallback);
  // Meshes with a vertex buffer, and buffer uploads since open.
  std::size_t MeshBuffersKept() const { return buffers_.Size(); }
  std::size_t MeshBufferUploads() const { return bufferUploads_; }

  // Immediate mode with the current material: in 2D, screen pixels y down
  // in submission order; in 3D, object space of the world matrix, unlit.
  void DrawLines(const VertexRef* v, int count);
  void DrawPolygon(const VertexRef* v, int count);
  void Begin(int primitive);
  void Vertex(const VertexRef* v);  // null ends the primitive
  // A screen quad between two corners (always 2D).
  void DrawQuad(const Surface& s, const VertexRef& topLeft, const VertexRef& bottomRight);

  TextureTable& Textures() { return textures_; }
  bool CreateTexture(const TextureSource& src);
  bool TextureReady(const TextureSource& src);
  void ReleaseTexture(const void* key);
  void ReleaseAllTextures();

  // The last presented frame, BGR top row first.
  bool GrabFrame(std::vector<std::uint8_t>& bgr, int& width, int& height);
  // How this surface keeps the presented frame for a grab.
  FrameKeeper::Way GrabWay() const { return frame_.Current(); }

  int polygonsIn = 0, polygonsOut = 0;

 private:
  struct CachedVertex {
    bool haveClip = false, haveLight = false;
    ClipPoint clip;
    Rgb light;  // ambient + lights at the vertex (smooth shading)
  };

  DrawState Base3D(const Surface& s) const;
  DrawState Base2D(const Surface& s) const;
  GpuVertex Immediate(const Surface& s, const VertexRef& v, bool screen) const;
  GpuVertex ScreenVertex(float x, float y, const float rgba[4], const float* uv0,
                         const float* uv1) const;
  void Emit(const Surface& s, DrawState state, const GpuVertex* v, int count);
  void EmitPolygon(const Surface& s, const GpuVertex* v, int count, bool screen);
  void EmitLines(const Surface& s, const GpuVertex* v, int count, bool screen);
  void FlushAll();
  void AfterForeignGl();
  Rgb LightAt(const VertexRef& v, const float* normal) const;
  // Colour, alpha and texture coordinates of a mesh face's corners.
  void LitCorners(const Surface& s, const VertexRef* v, int count, P3 faceNormal, int face,
                  GpuVertex* out);
  // One face of an engine mesh through MeshFace (skipped when incomplete).
  void MeshFaceOf(const Mesh& mesh, int face, const Surface& s);
  // Brings the mesh's buffer up to date and resolves its runs' surfaces into
  // runSurfaces_; false when the mesh cannot be buffered.
  bool CurrentBuffer(MeshBuffers::Entry& e, const Mesh& mesh, const Material* fallback);
  // Sizes the per-draw vertex cache for the mesh being drawn, when needed.
  void ReadyVertexCache();

  GlWindow window_;
  Batcher batch_;
  DeferredFaces deferred_;
  TextureTable textures_;
  FrameKeeper frame_;
  ViewSetup view_;
  LightSet lights_;
  Rgb ambient_{0.1f, 0.1f, 0.1f};
  FogInfo fog_;
  Surface current_;
  float clear_[3] = {0, 0, 0};
  bool screen2D_ = false;
  bool sky_ = false;
  bool framePresented_ = false;
  int primitive_ = -1;
  struct StoredVertex {
    float d[14];  // position, normal, colour, uv0, uv1
  };
  std::vector<StoredVertex> pending_;
  std::vector<CachedVertex> cache_;
  std::size_t cacheSize_ = 0;
  bool cacheReady_ = true;
  MeshLightCache meshLights_;
  MeshLightCache::Entry* lit_ = nullptr;  // the mesh being drawn
  std::uint64_t frames_ = 0;
  std::vector<GpuVertex> scratch_;
  std::vector<GpuVertex> fan_;
  MeshBuffers buffers_;
  HelperThread helper_;  // checks large meshes beside the GL submission
  std::size_t bufferUploads_ = 0;
  std::vector<Surface> runSurfaces_;
  std::vector<BufferVertex> bufferData_;
  // Per run of the mesh being drawn, its faces to draw; listed by the
  // helper along with the check when facesListed_.
  std::vector<FacingList> facing_;
  bool facesListed_ = false;
  std::vector<VertexRef> refs_;
};

}  // namespace glr

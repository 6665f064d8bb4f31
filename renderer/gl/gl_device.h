// The module's RenderDevice and TextureManager: the engine's records in,
// the drawing core's calls out.
#pragma once

#include <vector>

#include "engine/render_device.h"
#include "renderer/gl/engine_records.h"
#include "renderer/gl/render_core.h"

namespace glr {

// The two classes refer to each other: the manager needs only a reference, so this declaration is
// enough, while the device holds its manager by value and needs the full type first.
class GlDevice;

class GlTextureManager final : public TextureManager {
 public:
  // Only binds the reference, so it may be given a device that is still under construction.
  explicit GlTextureManager(GlDevice& device) : device_(device) {}
  void ReleaseAll() override;
  std::int32_t PreferredFormat(const Texture* texture) override;
  std::int32_t Create(Texture* texture) override;
  void Release(Texture* texture) override;
  std::int32_t IsReady(Texture* texture) override;

 private:
  // Not owned: the device must outlive the manager, as it does when the manager is that device's
  // own member.
  GlDevice& device_;
};

// Holds its core and texture manager by value, so both live exactly as long as the device.
class GlDevice final : public RenderDevice {
 public:
  GlDevice();
  ~GlDevice();

  std::int32_t Open(std::int32_t width, std::int32_t height) override;
  void Close() override;
  Image* GrabFrame(std::int32_t mode) override;
  void ReleaseFrame() override;
  void SetClearColour(const float* rgb) override;
  void Clear(std::uint32_t flags) override;
  void FramePhase(std::int32_t phase) override;
  void SetRenderState(std::int32_t state, std::int32_t value) override;
  void SetFog(const FogBlock* fog) override;
  void SetMaterial(const Material* material) override;
  void SetViewport(const std::int32_t* rect) override;
  void DrawMesh(const Mesh* mesh) override;
  void SetWorldMatrix(const Matrix4* world) override;
  void SetViewMatrix(const Matrix4* cameraWorld) override;
  void SetPerspective(float zoom, float aspect, float nearZ, float farZ) override;
  void SetOrtho(float left, float top, float right, float bottom, float nearZ, float farZ) override;
  void Project(Vec3* out, const Vec3* in) override;
  void ClearLights() override;
  void AddLight(const LightNode* light) override;
  void DrawLines(const RenderVertex* vertices, std::int32_t count) override;
  void DrawPolygon(const RenderVertex* vertices, std::int32_t count) override;
  void Begin(std::int32_t primitive) override;
  void Vertex(const RenderVertex* vertex) override;
  void DrawQuad(const TexturedQuad* quad) override;

  // Gives the device's own core, not a copy; the reference is good only while the device lives.
  RenderCore& Core() { return core_; }

 private:
  void UseCurrentMaterial();
  void CopyCounters();
  // The current material applied and the vertices as the core reads them.
  const VertexRef* RefsFor(const RenderVertex* vertices, std::int32_t count);

  // Members are built in this order and destroyed in reverse, so the core exists before the
  // texture manager and outlasts it.
  RenderCore core_;
  GlTextureManager textures_;
  const Material* material_ = nullptr;
  Image* grabbed_ = nullptr;
  // Growing the vector can move its elements, so a pointer into it does not survive a resize.
  std::vector<VertexRef> refs_;
};

}  // namespace glr

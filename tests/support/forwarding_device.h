// A RenderDevice that hands every call to another device (the real module's)
// and calls a test's function at every end of frame, so that a loop that
// draws through the real module can be stepped: the manual clock advanced,
// input posted, frames grabbed. The data fields the program reads and writes
// (viewport, ambient, caps, polygon counts) are kept in step with the real
// device's. Header-only.
#pragma once
#include <functional>

#include "engine/render_device.h"

class ForwardingDevice final : public RenderDevice {
 public:
  explicit ForwardingDevice(RenderDevice* real) : real_(real) { Pull(); }

  std::int32_t Open(std::int32_t width, std::int32_t height) override {
    const std::int32_t result = real_->Open(width, height);
    Pull();
    return result;
  }
  void Close() override { real_->Close(); }
  Image* GrabFrame(std::int32_t mode) override { return real_->GrabFrame(mode); }
  void ReleaseFrame() override { real_->ReleaseFrame(); }
  void SetClearColour(const float* rgb) override { real_->SetClearColour(rgb); }
  void Clear(std::uint32_t flags) override { real_->Clear(flags); }
  void FramePhase(std::int32_t phase) override {
    Push();
    real_->FramePhase(phase);
    Pull();
    if (phase == kFrameEnd && onFrameEnd) onFrameEnd();
  }
  void SetRenderState(std::int32_t state, std::int32_t value) override {
    real_->SetRenderState(state, value);
  }
  void SetFog(const FogBlock* fog) override { real_->SetFog(fog); }
  void SetMaterial(const Material* material) override { real_->SetMaterial(material); }
  void SetViewport(const std::int32_t* rect) override {
    real_->SetViewport(rect);
    Pull();
  }
  void DrawMesh(const Mesh* mesh) override {
    Push();
    real_->DrawMesh(mesh);
    Pull();
  }
  void SetWorldMatrix(const Matrix4* world) override { real_->SetWorldMatrix(world); }
  void SetViewMatrix(const Matrix4* cameraWorld) override { real_->SetViewMatrix(cameraWorld); }
  void SetPerspective(float zoom, float aspect, float nearZ, float farZ) override {
    real_->SetPerspective(zoom, aspect, nearZ, farZ);
  }
  void SetOrtho(float left, float top, float right, float bottom, float nearZ,
                float farZ) override {
    real_->SetOrtho(left, top, right, bottom, nearZ, farZ);
  }
  void Project(Vec3* out, const Vec3* in) override { real_->Project(out, in); }
  void ClearLights() override { real_->ClearLights(); }
  void AddLight(const LightNode* light) override { real_->AddLight(light); }
  void DrawLines(const RenderVertex* vertices, std::int32_t count) override {
    Push();
    real_->DrawLines(vertices, count);
  }
  void DrawPolygon(const RenderVertex* vertices, std::int32_t count) override {
    Push();
    real_->DrawPolygon(vertices, count);
  }
  void Begin(std::int32_t primitive) override { real_->Begin(primitive); }
  void Vertex(const RenderVertex* vertex) override {
    Push();
    real_->Vertex(vertex);
  }
  void DrawQuad(const TexturedQuad* quad) override { real_->DrawQuad(quad); }

  std::function<void()> onFrameEnd;

 private:
  // The fields callers write (the scene's ambient) go to the real device.
  void Push() {
    for (int i = 0; i < 3; ++i) real_->ambient[i] = ambient[i];
  }
  // The fields the real device keeps come back.
  void Pull() {
    for (int i = 0; i < 4; ++i) viewport[i] = real_->viewport[i];
    caps = real_->caps;
    polygonsIn = real_->polygonsIn;
    polygonsOut = real_->polygonsOut;
    textureManager = real_->textureManager;
  }
  RenderDevice* real_;
};

// A device that draws nothing, for test modules and benchmarks: it keeps the
// viewport, counts the faces of DrawMesh, projects with a plain perspective
// (focal length 240 pixels, camera at the origin looking along +z) and its
// texture manager accepts every texture. Header-only and calling nothing of
// the engine library, so test modules and benchmarks can use it without
// linking the engine or the test support library.
#pragma once
#include "engine/render_device.h"

class NullTextureManager final : public TextureManager {
 public:
  void ReleaseAll() override {}
  std::int32_t PreferredFormat(const Texture*) override { return 32; }
  std::int32_t Create(Texture*) override { return 1; }
  void Release(Texture*) override {}
  std::int32_t IsReady(Texture*) override { return 1; }
};

class NullDevice final : public RenderDevice {
 public:
  NullDevice() {
    viewport[2] = 640;
    viewport[3] = 480;
    caps = kCapScreenSpace;
    textureManager = &textures_;
    for (int i = 0; i < 16; ++i) world_.m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // identity
  }
  std::int32_t Open(std::int32_t width, std::int32_t height) override {
    viewport[2] = width;
    viewport[3] = height;
    return 1;
  }
  void Close() override {}
  Image* GrabFrame(std::int32_t) override { return nullptr; }
  void ReleaseFrame() override {}
  void SetClearColour(const float*) override {}
  void Clear(std::uint32_t) override {}
  void FramePhase(std::int32_t) override {}
  void SetRenderState(std::int32_t, std::int32_t) override {}
  void SetFog(const FogBlock*) override {}
  void SetMaterial(const Material*) override {}
  void SetViewport(const std::int32_t* rect) override {
    for (int i = 0; i < 4; ++i) viewport[i] = rect[i];
  }
  void DrawMesh(const Mesh* mesh) override { polygonsIn += mesh != nullptr ? mesh->faceCount : 0; }
  void SetWorldMatrix(const Matrix4* m) override { world_ = *m; }
  void SetViewMatrix(const Matrix4*) override {}
  void SetPerspective(float, float, float, float) override {}
  void SetOrtho(float, float, float, float, float, float) override {}
  void Project(Vec3* out, const Vec3* in) override {
    const float* m = world_.m;
    const float x = in->x * m[0] + in->y * m[4] + in->z * m[8] + m[12];
    const float y = in->x * m[1] + in->y * m[5] + in->z * m[9] + m[13];
    const float z = in->x * m[2] + in->y * m[6] + in->z * m[10] + m[14];
    const float d = z != 0.0f ? z : 1e-6f;
    *out = Vec3(320.0f + 240.0f * x / d, 240.0f - 240.0f * y / d, z);
  }
  void ClearLights() override {}
  void AddLight(const LightNode*) override {}
  void DrawLines(const RenderVertex*, std::int32_t) override {}
  void DrawPolygon(const RenderVertex*, std::int32_t) override {}
  void Begin(std::int32_t) override {}
  void Vertex(const RenderVertex*) override {}
  void DrawQuad(const TexturedQuad*) override {}

 private:
  NullTextureManager textures_;
  Matrix4 world_;
};

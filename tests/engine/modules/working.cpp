// A working module with a device that draws nothing. It remembers the device
// number it was asked for (TestLastDeviceNumber).
#include "tests/engine/modules/module_identity.h"

namespace {

class NullTextures final : public TextureManager {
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
    textureManager = &textures_;
    caps = kCapScreenSpace;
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
  void DrawMesh(const Mesh*) override {}
  void SetWorldMatrix(const Matrix4*) override {}
  void SetViewMatrix(const Matrix4*) override {}
  void SetPerspective(float, float, float, float) override {}
  void SetOrtho(float, float, float, float, float, float) override {}
  void Project(Vec3* out, const Vec3* in) override { *out = *in; }
  void ClearLights() override {}
  void AddLight(const LightNode*) override {}
  void DrawLines(const RenderVertex*, std::int32_t) override {}
  void DrawPolygon(const RenderVertex*, std::int32_t) override {}
  void Begin(std::int32_t) override {}
  void Vertex(const RenderVertex*) override {}
  void DrawQuad(const TexturedQuad*) override {}

 private:
  NullTextures textures_;
};

NullDevice g_device;
RenderDevice* g_block[1] = {&g_device};
std::int32_t g_lastNumber = -1;

}  // namespace

TEST_MODULE_IDENTITY(1.5f, "Test driver")

RENDER_MODULE_EXPORT RenderDevice** GetIDevices(std::int32_t n) {
  g_lastNumber = n;
  return g_block;
}
RENDER_MODULE_EXPORT std::uint32_t GetILogo() { return 0x1234; }
RENDER_MODULE_EXPORT std::int32_t TestLastDeviceNumber() { return g_lastNumber; }

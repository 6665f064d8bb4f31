// A RenderDevice for unit tests: it draws nothing, records every call with
// its arguments, snapshots the material at SetMaterial, projects points with
// the real projection (so culling and screen-box tests behave as on screen),
// and has a texture manager that counts creates, releases and release-alls
// and notices a released texture being used.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/matrix4.h"
#include "engine/math/render_vertex.h"
#include "engine/render_device.h"

class Image;

// The fields of a Material at the moment it was set.
struct MaterialSnapshot {
  std::int32_t shading = 0, transparency = 0, sourceBlend = 0, destBlend = 0;
  std::string name;
  const Texture* texture = nullptr;
  const Texture* texture2 = nullptr;
  std::int32_t stageCount = 0;
  float colour[3] = {0, 0, 0};
  float alpha = 0;
  float colour2[3] = {0, 0, 0};
  std::uint32_t flags = 0;
};

struct DeviceCall {
  std::string op;                      // the operation's name, e.g. "SetMaterial"
  std::vector<double> args;            // numeric arguments in order
  const void* object = nullptr;        // the pointer argument (mesh, light, quad, ...)
  Matrix4 matrix{};                    // SetWorldMatrix / SetViewMatrix: a copy
  MaterialSnapshot material;           // SetMaterial with a material
  std::vector<RenderVertex> vertices;  // DrawLines, DrawPolygon, Vertex: copies

  // "Op(arg, arg, ...)" with the numeric arguments ("Vertex(null)" ends a
  // primitive).
  std::string Text() const;
};

class RecordingTextureManager : public TextureManager {
 public:
  void ReleaseAll() override;
  std::int32_t PreferredFormat(const Texture* texture) override;
  std::int32_t Create(Texture* texture) override;
  void Release(Texture* texture) override;
  std::int32_t IsReady(Texture* texture) override;

  // Counts a use of the texture; one released and not created since is a
  // use of a released texture.
  void NoteUse(const Texture* texture);
  bool IsOnDevice(const Texture* texture) const { return live.count(texture) != 0; }

  int creates = 0;
  int releases = 0;
  int releaseAlls = 0;
  int readyChecks = 0;
  int releasedUses = 0;
  std::int32_t createResult = 1;     // what Create answers
  std::int32_t preferredFormat = 0;  // 0: the texture's own for 15-32, else 32
  std::set<const Texture*> live;
  std::set<const Texture*> released;
};

class RecordingDevice : public RenderDevice {
 public:
  RecordingDevice();  // viewport (0, 0, 640, 480), caps kCapScreenSpace
  ~RecordingDevice();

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
  void SetOrtho(float left, float top, float right, float bottom, float nearZ,
                float farZ) override;
  void Project(Vec3* out, const Vec3* in) override;
  void ClearLights() override;
  void AddLight(const LightNode* light) override;
  void DrawLines(const RenderVertex* vertices, std::int32_t count) override;
  void DrawPolygon(const RenderVertex* vertices, std::int32_t count) override;
  void Begin(std::int32_t primitive) override;
  void Vertex(const RenderVertex* vertex) override;
  void DrawQuad(const TexturedQuad* quad) override;

  // Operation names in call order, optionally without some operations.
  std::vector<std::string> Ops(std::initializer_list<std::string_view> without = {}) const;
  // DeviceCall::Text of every call, in order, optionally without some.
  std::vector<std::string> Texts(std::initializer_list<std::string_view> without = {}) const;
  int Count(std::string_view op) const;
  // The last call of that operation, or null.
  const DeviceCall* Last(std::string_view op) const;
  void ClearCalls() { calls.clear(); }

  std::vector<DeviceCall> calls;
  RecordingTextureManager textures;

  // Called at every FramePhase(kFrameEnd), after it is recorded: lets a test
  // drive a loop that draws, e.g. step the manual clock and post input.
  std::function<void()> onFrameEnd;

  // Current state, as the calls left it.
  Matrix4 world;
  Matrix4 view;
  bool perspective = true;
  float zoom = 1.0f, nearZ = 1.0f, farZ = 1200.0f;
  float ortho[4] = {-100, 100, 100, -100};  // left, top, right, bottom
  const Material* material = nullptr;
  std::int32_t lights = 0;
  bool screenSpace = false;  // render state 2 is 0

 private:
  DeviceCall& Record(std::string op, std::initializer_list<double> args = {},
                     const void* object = nullptr);
  void NoteMaterialUse(const Material* material);
  std::unique_ptr<Image> frame_;
};

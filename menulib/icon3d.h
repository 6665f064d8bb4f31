// A menu button: a small chrome-mapped 3DS model in the shared icon scene
// that flies in from the left along a curve, keeps turning while the screen
// is shown and flies away when it ends. Each frame a draw style places it
// (Render stores its screen point as its hot spot); RenderIconScene then
// draws every icon at once.
#pragma once
#include <cstdint>

#include "menulib/flight_path.h"

class MeshNode;
class Model3DS;
class RenderDevice;
class Texture;

// Where a fresh or failed icon's mesh node waits, out of the camera's sight.
inline constexpr Vec3 kIconParkedPosition{-9999999.0f, -100000000.0f, -9999999.0f};

class Icon3D : public FlightPath {
 public:
  // Loads the model with textures from textureDir, puts its first mesh object
  // into the icon scene (welded, smooth normals, parked out of sight) and
  // gives every textured material the chrome environment as its second
  // texture. Callers test notReady right after construction: it stays 1 when
  // the model cannot be loaded or has no mesh object.
  Icon3D(const char* modelFile, const char* textureDir, Texture* environment);
  // Frees a model that Release has not freed.
  ~Icon3D();
  Icon3D(const Icon3D&) = delete;
  Icon3D& operator=(const Icon3D&) = delete;

  // Uploads every texture of the model's texture list; nothing when not
  // ready, without a device or without a list.
  void Upload(RenderDevice* device);
  // With a device that has a texture manager: takes the mesh out of the icon
  // scene and frees the model.
  void Release(RenderDevice* device);
  // Places the mesh node for this frame and stores the hot spot: a zero-size
  // rectangle at the icon's screen point, or unplaced before its path starts.
  // Draws nothing. A not-ready icon writes its error line and does nothing.
  void Render(RenderDevice* device);
  // Starts the exit flight delayMs from now (the first argument is unused).
  void StartClock(std::int32_t unused, std::int32_t delayMs);
  // Turns the mesh node about its vertical axis by angle, with a slight rock
  // about the other two. Nothing when not ready.
  void SetSpin(float angle);
  // Starts a fly-in from `from` to `to` (screen x, y) after delayMs.
  void StartPath(std::int32_t delayMs, const Vec3* from, const Vec3* to);
  // The model's first mesh object, or null.
  MeshNode* GetMeshObject() const;

  std::int32_t notReady = 1;
  Model3DS* model = nullptr;
  float pulse = 1.0f;  // size multiplier animated by the tumbling styles
  Texture* environment = nullptr;  // not owned

 private:
  // Takes a loaded mesh out of the icon scene, clears and deletes the model.
  void FreeModel();
};

// end size = endSize, start size 2, then a path from (-150, 280) to (x, y)
// after delayMs: how every screen starts its icons. Nothing for a null icon.
void StartIconMove(std::int32_t delayMs, float endSize, Icon3D* icon, std::int32_t x,
                   std::int32_t y);

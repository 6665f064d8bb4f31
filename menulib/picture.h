// A single sprite that flies in and leaves like an icon: drawn as a turned
// square in screen space, its first and third corners stored as its hot spot.
// The product box uses one as a button.
#pragma once
#include <cstdint>

#include "menulib/flight_path.h"

class Image;
class Material;
class RenderDevice;
class TextLine;
class Texture;

class Picture : public FlightPath {
 public:
  // Loads the image file (deleted afterwards); not ready when it or its
  // texture is unusable.
  explicit Picture(const char* file);
  // From an image the caller keeps.
  explicit Picture(Image* image);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // When ready: uploads the texture.
  void Upload(RenderDevice* device);
  // With a device that has a texture manager: hands the texture back.
  void Release(RenderDevice* device);
  // rotation = (-cos, -sin, -sin, cos) of the angle.
  void SetSpin(float angle);
  void StartPath(std::int32_t delayMs, const Vec3* from, const Vec3* to);
  // Starts the exit flight delayMs from now (the first argument is unused).
  void StartClock(std::int32_t unused, std::int32_t delayMs);
  // While placed: draws the picture at its point and size, turned by the
  // rotation, at depth 3, and stores its hot spot; then runs the exit clock.
  // The hot spot stays unplaced while the picture is not placed.
  void Draw(RenderDevice* device);

  std::int32_t notReady = 1;
  Texture* texture = nullptr;
  Material* material = nullptr;
  float m00 = -1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 1.0f;  // rotation

 private:
  void Build(Image* image);
};

// end size = endSize, start size 0.1, then a path from (-100, 280) to (x, y)
// after delayMs. Nothing for a null picture.
void StartPictureMove(std::int32_t delayMs, float endSize, Picture* picture, std::int32_t x,
                      std::int32_t y);
// As DrawSpinningIcon: wobble, spin by speed x t (when speed is not 0),
// anchor, then Picture::Draw.
void DrawPictureButton(RenderDevice* device, std::int32_t wobble, float speed,
                       const TextLine* line, float t, Picture* picture);

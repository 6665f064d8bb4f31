// A picture of any size up to 32 tiles, held as tiles of at most 256 x 256
// pixels (each its own texture), drawn as one warped quad: the outer edges
// stay on the given rectangle while the inner seams drift by the seam
// wobble, and the four corners carry their own depth, alpha and colour,
// which the tiles interpolate. Menu backgrounds and overlays are these.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Image;
class Material;
class RenderDevice;
class Texture;

inline constexpr int kMaxPictureTiles = 32;
inline constexpr std::int32_t kPictureTileSide = 256;

// Corner values for TiledPicture::Draw, in the picture's order: top-left,
// top-right, bottom-left, bottom-right.
struct TiledCorners {
  float depth[4];
  float alpha[4];
  Vec3 colour[4];  // r, g, b
};

class TiledPicture {
 public:
  // Loads the image file and builds the picture from it; an unusable file
  // leaves it not ready.
  explicit TiledPicture(const char* file);
  // Builds from an image the caller keeps. A picture of at most 256 x 256 is
  // one tile covering (0, 0, width, height); a larger one is cut into rows
  // and columns of tiles; one that would need more than 32 tiles, or whose
  // crop or texture fails, stays not ready.
  explicit TiledPicture(Image* image);
  ~TiledPicture();
  TiledPicture(const TiledPicture&) = delete;
  TiledPicture& operator=(const TiledPicture&) = delete;

  // When ready: uploads every tile's texture.
  void Upload(RenderDevice* device);
  // With a device that has a texture manager: hands every tile's texture back.
  void Release(RenderDevice* device);
  // Copies shading, transparency, alpha and both blend codes of the pattern
  // into every tile's material.
  void ApplyBlend(const Material* pattern);
  // Draws the picture into the screen rectangle rect (left, top, right,
  // bottom) with the corner values. Nothing without a device or when not ready.
  void Draw(RenderDevice* device, const float rect[4], const TiledCorners* corners);

  std::int32_t notReady = 1;
  float seamWobbleX = 0.0f, seamWobbleY = 0.0f;  // pixels
  // The area in pixels of the whole image: (0, 0, width, height) for the
  // picture, the tile's own area for a tile.
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  TiledPicture* children[kMaxPictureTiles] = {};  // tile (r, c) is child r x columns + c
  Texture* texture = nullptr;   // a tile's own
  Material* material = nullptr;

 private:
  TiledPicture() = default;
  void Build(Image* image);
  // One tile; values in the tile's order: top-left, top-right, bottom-right,
  // bottom-left.
  void DrawTile(RenderDevice* device, const float rect[4], const TiledCorners& values) const;
};

// Draws the picture additively (blend one, one; smooth; alpha 1). Nothing for
// a null picture.
void SetAdditiveBlend(TiledPicture* picture);

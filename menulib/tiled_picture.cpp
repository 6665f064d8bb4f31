/*
 * Draws a picture of any size that fits the tile slots as one textured quad or a grid of them.
 * Build decides: a small image gets its own texture and material, a larger one is cropped into
 * child pictures that each take the small path, so nesting is one level deep. Upload, Release and
 * ApplyBlend pass through the children and then handle the picture's own resources. Draw maps each
 * child into the target rectangle and blends the corner values for it. Until Build succeeds
 * notReady stays set, and Upload and Draw do nothing.
 */
#include "menulib/tiled_picture.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/material.h"
#include "engine/math/render_vertex.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "menulib/picture_material.h"
#include "platform/image.h"

namespace {

constexpr std::int32_t kTileFormat = IMG_RGB565;
// Seams this far inside the picture (as a fraction) move with the wobble.
constexpr float kSeamLow = 0.1f;
constexpr float kSeamHigh = 0.9f;

bool Usable(const Image* image) {
  return image != nullptr && image->valid != 0 && image->IsOk() && image->pixels != nullptr;
}

// The value at (fx, fy) between the four corner values in picture order.
float Between(const float v[4], float fx, float fy) {
  // Corners come as top left, top right, bottom left, bottom right. Values 0, 1, 2, 3 at (0.5,
  // 0.25) give 0.5 on top, 2.5 at the bottom and 1 as the result.
  const float topValue = v[0] + (v[1] - v[0]) * fx;
  const float bottomValue = v[2] + (v[3] - v[2]) * fx;
  return topValue + (bottomValue - topValue) * fy;
}

// The corners of the sub-rectangle (fx0, fy0)-(fx1, fy1) in tile order.
TiledCorners TileValues(const TiledCorners& c, float fx0, float fy0, float fx1, float fy1) {
  // The output runs round the rectangle instead: top left, top right, bottom right, bottom left,
  // the order in which DrawTile builds its vertices.
  const float fx[4] = {fx0, fx1, fx1, fx0};
  const float fy[4] = {fy0, fy0, fy1, fy1};
  float r[4], g[4], b[4];
  for (int i = 0; i < 4; ++i) {
    r[i] = c.colour[i].x;
    g[i] = c.colour[i].y;
    b[i] = c.colour[i].z;
  }
  TiledCorners out;
  for (int i = 0; i < 4; ++i) {
    out.depth[i] = Between(c.depth, fx[i], fy[i]);
    out.alpha[i] = Between(c.alpha, fx[i], fy[i]);
    out.colour[i] = Vec3(Between(r, fx[i], fy[i]), Between(g, fx[i], fy[i]), Between(b, fx[i], fy[i]));
  }
  return out;
}

}  // namespace

TiledPicture::TiledPicture(const char* file) {
  Image image(file);
  Build(&image);
}

// The image stays the caller's; Build does not delete it.
TiledPicture::TiledPicture(Image* image) { Build(image); }

// A picture owns its children, texture and material, including those left by a Build that stopped
// halfway.
TiledPicture::~TiledPicture() {
  for (TiledPicture*& child : children) {
    delete child;
    child = nullptr;
  }
  delete texture;
  delete material;
}

void TiledPicture::Build(Image* image) {
  if (!Usable(image)) return;
  const std::int32_t width = image->width, height = image->height;
  if (width <= kPictureTileSide && height <= kPictureTileSide) {
    Texture* made = Texture::FromImage(image, "whatever", kTileFormat, 0);
    if (made == nullptr || made->valid == 0 || made->Failed()) {
      delete made;
      return;
    }
    // Stored before the material is made, so the destructor frees the texture even if that fails.
    texture = made;
    material = NewPictureMaterial(texture, kBlendOne, kBlendZero);
    if (material == nullptr) return;
    right = static_cast<float>(width);
    bottom = static_cast<float>(height);
    notReady = 0;
    return;
  }

  // Rounds up: a width of exactly one tile side gives one column, one pixel more gives two.
  const std::int32_t columns = (width - 1) / kPictureTileSide + 1;
  const std::int32_t rows = (height - 1) / kPictureTileSide + 1;
  if (columns * rows > kMaxPictureTiles) return;  // the tiles would not fit the slots
  right = static_cast<float>(width);
  bottom = static_cast<float>(height);
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < columns; ++c) {
      const std::int32_t x0 = kPictureTileSide * c, y0 = kPictureTileSide * r;
      const std::int32_t x1 = std::min(x0 + kPictureTileSide, width);
      const std::int32_t y1 = std::min(y0 + kPictureTileSide, height);
      std::unique_ptr<Image> crop(image->Crop(Rect(x0, y0, x1, y1)));
      if (!Usable(crop.get())) return;
      auto* tile = new (std::nothrow) TiledPicture(crop.get());
      // The slot takes ownership before the check, so a tile that failed to build is still deleted
      // with its parent.
      children[r * columns + c] = tile;
      if (tile == nullptr || tile->notReady != 0) return;
      // Replaces the size the tile set for itself with its place in the whole picture, in pixels,
      // which Draw needs for its fractions.
      tile->left = static_cast<float>(x0);
      tile->top = static_cast<float>(y0);
      tile->right = static_cast<float>(x0 + crop->width);
      tile->bottom = static_cast<float>(y0 + crop->height);
    }
  }
  notReady = 0;
}

void TiledPicture::Upload(RenderDevice* device) {
  if (notReady != 0) return;
  for (TiledPicture* child : children) {
    if (child != nullptr) child->Upload(device);
  }
  if (texture != nullptr) texture->Upload(device);
}

void TiledPicture::Release(RenderDevice* device) {
  if (device == nullptr || device->textureManager == nullptr) return;
  for (TiledPicture* child : children) {
    if (child != nullptr) child->Release(device);
  }
  if (texture != nullptr) device->textureManager->Release(texture);
}

void TiledPicture::ApplyBlend(const Material* pattern) {
  if (pattern == nullptr) return;
  // Children come before the material check because a split picture has no material of its own and
  // returns there.
  for (TiledPicture* child : children) {
    if (child != nullptr) child->ApplyBlend(pattern);
  }
  if (material == nullptr) return;
  material->SetShading(pattern->shading);
  material->SetTransparency(pattern->transparency);
  material->alpha = pattern->alpha;
  material->SetBlend(pattern->sourceBlend, pattern->destBlend);
}

void TiledPicture::Draw(RenderDevice* device, const float rect[4], const TiledCorners* corners) {
  if (device == nullptr || rect == nullptr || corners == nullptr || notReady != 0) return;
  // The extents are divisors further down, so an empty picture must stop here.
  if (right - left == 0.0f || bottom - top == 0.0f) return;

  bool split = false;
  for (const TiledPicture* child : children) split = split || child != nullptr;
  if (!split) {
    // Even a single tile goes through TileValues, since the last two corners have to change places
    // for DrawTile.
    DrawTile(device, rect, TileValues(*corners, 0.0f, 0.0f, 1.0f, 1.0f));
    return;
  }

  // Target units per picture pixel: a picture 400 wide drawn from x 100 to 300 has scale 0.5, so a
  // tile starting at pixel 200 lands at 200.
  const float scaleX = (rect[2] - rect[0]) / (right - left);
  const float scaleY = (rect[3] - rect[1]) / (bottom - top);
  for (const TiledPicture* tile : children) {
    if (tile == nullptr) continue;
    const float fx0 = tile->left / right, fy0 = tile->top / bottom;
    const float fx1 = tile->right / right, fy1 = tile->bottom / bottom;
    float at[4] = {tile->left * scaleX + rect[0], tile->top * scaleY + rect[1],
                   tile->right * scaleX + rect[0], tile->bottom * scaleY + rect[1]};
    // Two tiles meeting at fraction 0.5 both shift that edge by the same wobble and stay joined,
    // while edges on the picture's border keep still. Corner values still use the unshifted
    // fractions.
    if (fy0 > kSeamLow) at[1] += seamWobbleY;
    if (fy1 < kSeamHigh) at[3] += seamWobbleY;
    if (fx0 > kSeamLow) at[0] += seamWobbleX;
    if (fx1 < kSeamHigh) at[2] += seamWobbleX;
    tile->DrawTile(device, at, TileValues(*corners, fx0, fy0, fx1, fy1));
  }
}

void TiledPicture::DrawTile(RenderDevice* device, const float rect[4],
                            const TiledCorners& values) const {
  if (material == nullptr) return;
  const float xs[4] = {rect[0], rect[2], rect[2], rect[0]};
  const float ys[4] = {rect[1], rect[1], rect[3], rect[3]};
  // Each tile has its own texture, so the coordinates span 0 to 1 in every tile, not across the
  // picture.
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  RenderVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = Vec3(xs[i], ys[i], values.depth[i]);
    v[i].normal = Vec3(0, 0, 0);
    v[i].r = values.colour[i].x;
    v[i].g = values.colour[i].y;
    v[i].b = values.colour[i].z;
    v[i].a = values.alpha[i];
    v[i].uv0 = Vec2(us[i], vs[i]);
    v[i].uv1 = v[i].uv0;
  }
  device->SetMaterial(material);
  device->DrawPolygon(v, 4);
}

void SetAdditiveBlend(TiledPicture* picture) {
  if (picture == nullptr) return;
  // Only a carrier for the settings: ApplyBlend copies them into each tile's material, so it can
  // live on the stack. With both factors one, the picture is added to what is already drawn
  // instead of replacing it.
  Material pattern;
  pattern.SetShading(kShadingSmooth);
  pattern.SetTransparency(0);
  pattern.SetBlend(kBlendOne, kBlendOne);
  pattern.alpha = 1.0f;
  picture->ApplyBlend(&pattern);
}

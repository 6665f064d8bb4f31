/*
 * Renders names into bands of one shared texture and draws each band as a flat quad that follows a
 * scene node. SetTag writes a slot's pixels in software; when the scene is drawn,
 * NameTagObject::Render projects the tag's anchor to the screen and hands the point and a size
 * factor to NameTagSprite::Draw. The sprites of all slots share the texture through their
 * materials, so a change to one band must leave the others intact. NameTags owns the texture,
 * sprites and objects.
 */
#include "game/hud/name_tags.h"

#include <cstring>
#include <vector>

#include "engine/font.h"
#include "engine/material.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/texture.h"

namespace {

constexpr float kTagHalfWidth = 55.0f;
constexpr float kTagHalfHeight = 6.875f;
constexpr int kTextTop = 8;       // rows above the text in a band
constexpr int kClearedRows = 31;  // the band's last row is left alone

// The one vertex every tag corner is written into.
RenderVertex& SharedVertex() {
  static RenderVertex vertex;
  return vertex;
}

// The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels.
std::uint16_t* Row(Texture* t, int y) {
  return reinterpret_cast<std::uint16_t*>(t->pixels + std::size_t(y) * std::size_t(t->pitch));
}

}  // namespace

NameTagSprite::NameTagSprite(Texture* texture) : material(new Material) {
  material->texture = texture;
  material->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
}

NameTagSprite::~NameTagSprite() { delete material; }

int NameTagSprite::Draw(RenderDevice* device, const Vec3* p, float scale) {
  if (device == nullptr || p == nullptr) return 0;
  const Vec3 a(axisA.u * scale * halfSize.u, axisA.v * scale * halfSize.u, 0.0f);
  const Vec3 b(axisB.u * scale * halfSize.v, axisB.v * scale * halfSize.v, 0.0f);
  // With the default axes the corners run right, left, left, right, the first two at the smaller
  // y. The texture coordinates follow the same order, which is why NameTags gives corner1 u = 1
  // and corner2 u = 0: the text then reads from left to right.
  const Vec3 corners[4] = {*p - b + a, *p - a - b, *p - a + b, *p + a + b};
  const Vec2 uvs[4] = {corner1, Vec2(corner2.u, corner1.v), corner2, Vec2(corner1.u, corner2.v)};
  RenderVertex& v = SharedVertex();
  v.normal = Vec3(0.0f, 0.0f, 0.0f);
  v.r = v.g = v.b = v.a = 1.0f;
  v.uv1 = Vec2(0.0f, 0.0f);
  device->Begin(kPrimQuad);
  for (int i = 0; i < 4; ++i) {
    v.position = corners[i];
    if (v.position.z > 0.0f) {
      // Depth is multiplied by 1 - depthBias, so the default of -0.3 turns 100 into 130. A bias
      // above 1 would make it negative, hence the floor at 0.
      v.position.z -= v.position.z * depthBias;
      if (v.position.z < 0.0f) v.position.z = 0.0f;
    }
    v.uv0 = uvs[i];
    device->Vertex(&v);
  }
  // The null vertex ends the primitive opened by Begin.
  device->Vertex(nullptr);
  return 1;
}

NameTagObject::NameTagObject(NameTagSprite* sprite_) : sprite(sprite_) {
  type = NODE_UNCULLED;
  layerMask = 0;
}

std::int32_t NameTagObject::Render(RenderDevice* device, CameraNode* camera) {
  if (device == nullptr || camera == nullptr) return 0;
  // Divided by the depth below, this shrinks tags with distance. With viewport[3] = 600 and zoom 1
  // it is 300, so a tag at depth 300 has scale 1 and is 110 pixels wide, and at depth 600 it is
  // 55.
  const float scale = float(device->viewport[3]) * camera->zoom * 0.5f;
  const std::int32_t restore = std::int32_t(DeviceHasCaps(device, kCapScreenSpace));
  device->SetRenderState(kStateScreenSpace, 0);
  device->SetWorldMatrix(&world);
  Vec3 screen(0.0f, 0.0f, 0.0f);
  if (sprite != nullptr) {
    device->Project(&screen, &sprite->offset);
    // The lower bound rejects anchors behind the eye and also keeps the division by screen.z
    // valid.
    if (screen.z > 0.0f && screen.z < camera->farZ) {
      device->SetMaterial(sprite->material);
      sprite->Draw(device, &screen, scale / screen.z);
    }
  }
  device->SetRenderState(kStateScreenSpace, restore);
  return 1;
}

NameTags::NameTags() {
  texture = Texture::Blank("NameTag", kNameTagSide, kNameTagSide, IMG_ARGB4444, 0);
  if (texture != nullptr && texture->pixels != nullptr)
    std::memset(texture->pixels, 0, std::size_t(texture->pitch) * std::size_t(texture->height));
  for (int i = 0; i < kNameTagSlots; ++i) {
    auto* sprite = new NameTagSprite(texture);
    sprite->material->flags |= kMaterialTwoSided;
    sprite->material->SetShading(kShadingNone);
    sprite->material->SetBlend(kBlendSrcAlpha, kBlendOne);
    sprite->halfSize = Vec2(kTagHalfWidth, kTagHalfHeight);
    // A band is 32 of 256 rows, or 0.125 in v: slot 3 covers 0.375 to 0.5, rows 96 to 127.
    sprite->corner1 = Vec2(1.0f, float(i) * 0.125f);
    sprite->corner2 = Vec2(0.0f, float(i) * 0.125f + 0.125f);
    sprites[i] = sprite;
    objects[i] = new NameTagObject(sprite);
  }
}

// Objects point to sprites and sprite materials point to the texture, so they are deleted in that
// order, users first.
NameTags::~NameTags() {
  for (NameTagObject*& object : objects) {
    delete object;  // deleting detaches
    object = nullptr;
  }
  for (NameTagSprite*& sprite : sprites) {
    delete sprite;
    sprite = nullptr;
  }
  delete texture;
}

void NameTags::Upload(RenderDevice* device_) {
  // The flag is set only after an upload, so a call made without a texture doesn't use up the one
  // chance.
  if (uploaded != 0 || texture == nullptr) return;
  texture->Upload(device_);
  device = device_;
  uploaded = 1;
}

void NameTags::SetTag(int slot, const char* text, Font* font, const Vec3* colour) {
  if (text == nullptr || font == nullptr || slot < 0 || slot >= kNameTagSlots || texture == nullptr)
    return;
  const int oldFormat = texture->format;
  // The code below works on raw 4-bit channels, so a texture in another format is converted first.
  if (oldFormat != IMG_ARGB4444) texture->ConvertTo(IMG_ARGB4444);
  if (texture->format != IMG_ARGB4444 || texture->pixels == nullptr ||
      texture->width < kNameTagSide || texture->height < kNameTagSide)
    return;
  const int top = kNameTagBand * slot;
  for (int y = top; y < top + kClearedRows; ++y)
    std::memset(Row(texture, y), 0, std::size_t(kNameTagSide) * sizeof(std::uint16_t));

  // The text may reach past its band; what lands outside is put back.
  const std::size_t bytes = std::size_t(texture->pitch) * std::size_t(texture->height);
  // The copy is taken after the band is cleared and before printing. Restoring the rows outside
  // the band from it removes overhanging glyphs without harming the neighbours' names.
  std::vector<std::uint8_t> before(texture->pixels, texture->pixels + bytes);
  // Centres on column 128: text 100 wide starts at 78.
  font->PrintToImage(texture, 128.0f - font->TextWidth(text) * 0.5f, float(top + kTextTop), text);
  for (int y = 0; y < texture->height; ++y) {
    if (y >= top && y < top + kNameTagBand) continue;
    const std::size_t at = std::size_t(y) * std::size_t(texture->pitch);
    std::memcpy(texture->pixels + at, before.data() + at, std::size_t(texture->pitch));
  }

  if (colour != nullptr)
    for (int y = top; y < top + kClearedRows; ++y) {
      std::uint16_t* row = Row(texture, y);
      for (int x = 0; x < kNameTagSide; ++x) {
        const std::uint16_t p = row[x];
        const int r = (p >> 8) & 15, g = (p >> 4) & 15, b = p & 15;
        // The brightest channel serves as the pixel's intensity and the colour scales it; alpha is
        // kept. Pixel 0xF8C4 has m = 12, so colour (1, 0.5, 0) gives 0xFC60. Components should lie
        // within 0 to 1, because the masks wrap larger results: 18 becomes 2.
        const int m = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const int nr = int(float(m) * colour->x), ng = int(float(m) * colour->y),
                  nb = int(float(m) * colour->z);
        row[x] = std::uint16_t((p & 0xF000) | ((nr & 15) << 8) | ((ng & 15) << 4) | (nb & 15));
      }
    }

  // The entry format is restored before the texture manager sees the texture, so it gets the final
  // pixels. Before the first upload the texture simply stays in ARGB4444.
  if (oldFormat != IMG_ARGB4444 && uploaded != 0) texture->ConvertTo(oldFormat);
  if (uploaded != 0 && device != nullptr && device->textureManager != nullptr)
    device->textureManager->IsReady(texture);
}

// The object remains owned by NameTags, whose destructor deletes it; callers only attach it.
NameTagObject* NameTags::TagObject(int slot) {
  return slot >= 0 && slot < kNameTagSlots ? objects[slot] : nullptr;
}

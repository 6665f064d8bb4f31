/*
 * Creates, places and draws the sprites of the head-up display, and draws plain coloured squares.
 * LoadHudSprites turns a table of files into textured quads anchored to the bottom-right corner of
 * the display; UpdateGasMeter later reshapes one of them as gas is used, and DrawHudSprite sends a
 * quad to the device. The squares need no loading: they share one static material that is filled
 * in again on each call.
 */
#include "game/hud/hud.h"

#include <string>

#include "engine/material.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "engine/textured_quad.h"
#include "game/log.h"

namespace {

constexpr const char* kHudDirectory = "bitmaps.dat/bitmaps/hud/";
constexpr const char* kKindDirectories[] = {"pump/", "co2/", "co2b/"};

// The sprites in loading order: which, its file, whether it lies in the gun
// kind's own folder, and whether only gas rifles have it.
struct SpriteRow {
  HudSprite sprite;
  const char* file;
  bool kindFolder;
  bool gasOnly;
};
constexpr SpriteRow kSpriteRows[] = {
    {kHudRifle, "gun.tga", true, false},          {kHudSecondPicture, "gunc.tga", true, true},
    {kHudEmptyWarning, "gunh.tga", true, false},  {kHudThirdPicture, "gunm.tga", true, false},
    {kHudBackPlate, "hudback.tga", false, false}, {kHudClockBox, "timebox.tga", false, false},
    {kHudRedFlag, "redflag.tga", false, false},   {kHudBlueFlag, "blueflag.tga", false, false},
    {kHudGasBack, "co2back.tga", false, false},   {kHudGasMeter, "co2mtr.tga", false, false},
};

// Two opposite corners define the quad. Texture coordinates are reset to the full picture as well,
// which undoes an earlier cut by UpdateGasMeter.
void Corners(TexturedQuad* quad, float x0, float y0, float x1, float y1) {
  quad->topLeft.position = Vec3(x0, y0, 1.0f);
  quad->bottomRight.position = Vec3(x1, y1, 1.0f);
  quad->topLeft.uv0 = Vec2(0.0f, 0.0f);
  quad->bottomRight.uv0 = Vec2(1.0f, 1.0f);
}

}  // namespace

void LoadHudSprites(TexturedQuad* (&hud)[kHudSprites], int kind, Log* log, TextureList* textures,
                    int width, int height) {
  // Clearing first also guarantees null in slots the loop skips, such as the second picture for
  // kind 0.
  FreeHudSprites(hud);
  if (kind < 0 || kind > 2) kind = 0;
  const bool gas = kind != 0;
  const float w = float(width), h = float(height);
  for (const SpriteRow& row : kSpriteRows) {
    if (row.gasOnly && !gas) continue;
    const std::string path =
        std::string(kHudDirectory) + (row.kindFolder ? kKindDirectories[kind] : "") + row.file;
    // A texture that can't be had still yields a quad, made with a null texture, so the slot is
    // filled either way.
    Texture* texture = textures != nullptr ? textures->Get(path.c_str(), 0) : nullptr;
    if (texture != nullptr) texture->ConvertTo(IMG_ARGB4444);
    if (log != nullptr) log->Printf("%s", path.c_str());
    auto* quad = new TexturedQuad(texture);
    const bool meter = row.sprite == kHudGasMeter;
    const bool gasPart = row.sprite == kHudGasBack || meter;
    // For the pump gun the two gas sprites are still created, but without blending set.
    if (!gasPart || gas) quad->material->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    if (row.sprite == kHudBackPlate) {
      quad->material->SetShading(kShadingNone);
      quad->material->SetTransparency(1);
      quad->material->alpha = 0.6f;
    }
    if (meter)
      UpdateGasMeter(quad, 1.0f, width, height);
    else
      Corners(quad, w - kHudBoxLeft, h - kHudBoxTop, w - kHudBoxRight, h - kHudBoxBottom);
    hud[row.sprite] = quad;
  }
}

void FreeHudSprites(TexturedQuad* (&hud)[kHudSprites]) {
  for (TexturedQuad*& quad : hud) {
    delete quad;
    quad = nullptr;
  }
}

// The full bar is laid out first, so repeated calls don't add up. At level 0.4 the top edge then
// moves down 0.6 * 35 = 21 pixels and v starts at 0.6, which keeps the lower part of the picture
// unstretched. The level is not clamped; callers keep it within 0 to 1.
void UpdateGasMeter(TexturedQuad* meter, float level, int width, int height) {
  if (meter == nullptr) return;
  const float left = float(width - kHudBoxLeft), top = float(height - kHudBoxTop);
  Corners(meter, left + 11.0f, top + 78.0f, left + 22.0f, top + 113.0f);
  if (level != 1.0f) {
    meter->topLeft.position.y += (1.0f - level) * kGasMeterHeight;
    meter->topLeft.uv0.v = 1.0f - level;
  }
}

void DrawHudSprite(RenderDevice* device, const TexturedQuad* sprite) {
  if (device == nullptr || sprite == nullptr) return;
  device->SetMaterial(sprite->material);
  device->DrawQuad(sprite);
}

Material& SquareMaterial() {
  static Material material;
  return material;
}

int DrawColouredSquare(RenderDevice* device, float x, float y, float w, float h, float r, float g,
                       float b) {
  if (device == nullptr) return 1;
  // Every property set here is set on each call because the material is shared and may have been
  // changed through SquareMaterial.
  Material& m = SquareMaterial();
  m.SetBlend(kBlendSrcAlpha, kBlendOne);
  m.SetShading(kShadingSmooth);
  m.SetTransparency(1);
  m.alpha = 0.5f;
  m.texture = nullptr;
  m.colour[0] = r, m.colour[1] = g, m.colour[2] = b;
  m.colour2[0] = m.colour2[1] = m.colour2[2] = 1.0f;
  m.flags |= kMaterialTwoSided;
  // State 0 makes the device take the corners as screen pixels. It is set to 1 afterwards whatever
  // it was before, unlike in NameTagObject::Render, which restores the old value.
  device->SetRenderState(kStateScreenSpace, 0);
  const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  RenderVertex v[4];
  for (int i = 0; i < 4; ++i) {
    // Index 2 is the corner at (x + w, y + h): with r = 0.8 it gets 0.4 and the others 0.8.
    const float shade = i == 2 ? 0.5f : 1.0f;
    v[i].position = Vec3(corners[i][0], corners[i][1], 1.0f);
    v[i].normal = Vec3(0.0f, 0.0f, 0.0f);
    v[i].r = r * shade;
    v[i].g = g * shade;
    v[i].b = b * shade;
    v[i].a = 0.5f;
    v[i].uv0 = v[i].uv1 = Vec2(0.0f, 0.0f);
  }
  device->SetMaterial(&m);
  device->DrawPolygon(v, 4);
  device->SetRenderState(kStateScreenSpace, 1);
  return 1;
}

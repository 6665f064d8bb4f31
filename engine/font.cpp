/*
 * Builds a glyph atlas from a strip image and draws text from it, either as device quads or into
 * another image. Init does the building and clears notReady as its last step; the drawing methods
 * return 0 until then. Screen and image printing share one layout walk and differ only in the
 * callback that places a glyph and advances the pen. A single glyph can also get a glowing
 * rectangle, drawn with a material of its own.
 */
#include "engine/font.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/math/render_vertex.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "engine/textured_quad.h"
#include "platform/image.h"

namespace {

constexpr unsigned char kNeverDrawn = 255;

void Say(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
}

}  // namespace

// Walks the text as Print lays it out: blanks advance by the truncated scaled
// space width, newlines return to the start x one (unscaled) line lower,
// byte 255 and bytes without a glyph are skipped; glyph(record, x, y) is
// called for every other byte, advances x and returns false to stop.
template <class Glyph>
void Font::Layout(const char* text, float x, float y, Glyph glyph) const {
  const float startX = x;
  // Read as unsigned, so bytes from 128 up index the glyph table instead of turning negative.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    const unsigned char c = *p;
    if (c == ' ') {
      // A space width of 5 at scale 1.5 advances by 7, not 7.5.
      x += static_cast<float>(static_cast<std::int32_t>(static_cast<float>(spaceWidth) * scale));
    } else if (c == '\n') {
      x = startX;
      y += static_cast<float>(lineHeight);
    } else if (c != kNeverDrawn && glyphs[c].width != 0) {
      if (!glyph(glyphs[c], x, y)) return;
    }
  }
}

Font::Font(const char* imageFile, const char* glyphList, std::int32_t spaceWidth_,
           std::int32_t spacing_) {
  auto image = std::make_unique<Image>();
  // A failed load skips Init, so the object still exists but cannot print.
  if (imageFile != nullptr && image->Load(imageFile) && image->IsOk())
    Init(image.get(), glyphList, spaceWidth_, spacing_);
}

Font::~Font() {
  delete atlas;
  delete quad;
}

// The caller owns the returned font, which is never null; a failure shows in notReady, not in the
// pointer. Null file names return early without a message.
Font* Font::FontWithAlpha(const char* colourFile, const char* alphaFile, const char* glyphList,
                          std::int32_t spaceWidth, std::int32_t spacing) {
  auto* font = new Font;
  if (colourFile == nullptr || alphaFile == nullptr) return font;
  auto colour = std::make_unique<Image>();
  auto alpha = std::make_unique<Image>();
  const bool loaded = colour->Load(colourFile) && alpha->Load(alphaFile);
  if (loaded && MergeAlpha(colour.get(), alpha.get())) {
    Say("Font: Doing Init.");
    font->Init(colour.get(), glyphList, spaceWidth, spacing);
  } else {
    Say("Font: Bad stuff.");
  }
  return font;
}

// Leaves at the first step that fails, before notReady is cleared. The metrics at the top are
// stored even then.
void Font::Init(Image* image, const char* glyphList, std::int32_t spaceWidth_,
                std::int32_t spacing_) {
  spaceWidth = spaceWidth_;
  spacing = spacing_;
  scale = 1.0f;
  if (image == nullptr || glyphList == nullptr || !image->IsOk()) return;
  // The full image height serves as the line height, so the image holds a single row of glyphs.
  lineHeight = image->height;
  image->ConvertTo(IMG_ARGB8888);
  // Checked again because the conversion itself can fail, and the steps below work on ARGB8888
  // pixels.
  if (!image->IsOk() || image->format != IMG_ARGB8888) return;

  const std::string_view list(glyphList);
  const auto columnAlpha = ColumnAlpha(*image);
  std::int64_t area = 0;
  const int threshold = FindGlyphThreshold(columnAlpha, image->height, list, glyphs, &area);
  // Zero means no threshold separated the columns into the listed glyphs.
  if (threshold == 0) {
    Say("Font: Font unsuitable!");
    return;
  }
  const std::int32_t side = AtlasSide(area);
  if (side == 0) return;
  auto atlasImage = std::make_unique<Image>(side, side, IMG_ARGB8888);
  if (!atlasImage->IsOk()) return;
  if (!PackGlyphs(*image, columnAlpha, *atlasImage, list, threshold, glyphs)) return;

  // The atlas is packed at 8 bits per channel, and the texture is requested in ARGB4444.
  Texture* texture = Texture::FromImage(atlasImage.get(), "Font", IMG_ARGB4444, kTexBilinear);
  if (texture == nullptr || !texture->IsOk()) {
    delete texture;
    return;
  }
  // The old atlas and quad are released only once the new texture has proved usable.
  delete atlas;
  delete quad;
  atlas = texture;
  material.texture = atlas;
  material.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  quad = new TexturedQuad(&material);
  notReady = 0;
}

// One quad is reused for every glyph, with only its corners and texture coordinates rewritten. A
// glyph 10 wide at scale 1.5 with spacing 2 covers 15 and advances the pen by 18. Empty text draws
// nothing and still returns 1.
std::int32_t Font::Print(RenderDevice* device, float x, float y, const char* text) {
  if (notReady || device == nullptr || text == nullptr) return 0;
  device->SetMaterial(&material);
  Layout(text, x, y, [&](const GlyphRecord& g, float& gx, float gy) {
    const float w = static_cast<float>(g.width) * scale;
    quad->topLeft.position = Vec3(gx, gy, 2.0f);
    quad->bottomRight.position = Vec3(gx + w, gy + static_cast<float>(lineHeight) * scale, 2.0f);
    quad->topLeft.uv0 = g.topLeft;
    quad->bottomRight.uv0 = g.bottomRight;
    device->DrawQuad(quad);
    gx += w + static_cast<float>(spacing) * scale;
    return true;
  });
  return 1;
}

// Output longer than 255 bytes is cut to fit the buffer; a null device is caught by Print.
std::int32_t Font::Printf(Font* font, RenderDevice* device, std::int32_t x, std::int32_t y,
                          const char* format, ...) {
  if (font == nullptr || format == nullptr) return 0;
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return font->Print(device, static_cast<float>(x), static_cast<float>(y), buffer);
}

// Sums the advances as floats, including the spacing after the last glyph; a space of 5 at scale
// 1.5 adds 7.5.
float Font::TextWidth(const char* text) const {
  if (text == nullptr) return 0.0f;
  float width = 0.0f;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p == ' ')
      width += static_cast<float>(spaceWidth) * scale;
    else if (*p != kNeverDrawn)
      width += static_cast<float>(glyphs[*p].width + spacing) * scale;
  }
  return width;
}

std::int32_t Font::GlowGlyph(RenderDevice* device, float x, float y, const char* text,
                             float alpha) {
  // Written as a negated comparison so that a NaN alpha is refused too.
  if (notReady || device == nullptr || text == nullptr || !(alpha > 0.0f)) return 0;
  // Accepts exactly one character; testing the first byte first keeps the second read inside the
  // string.
  if (text[0] == 0 || text[1] != 0) return 0;
  const auto c = static_cast<unsigned char>(text[0]);
  const GlyphRecord& g = glyphs[c];
  if (c == ' ' || c == '\n' || c == kNeverDrawn || g.width == 0) return 1;

  // Static, so the pointer handed to the device stays valid after the return; the settings are
  // written again on each call.
  static Material glow;
  glow.texture = nullptr;
  glow.SetShading(kShadingSmooth);
  glow.SetTransparency(1);
  // A destination factor of one adds the glow to what is already drawn, so it can only brighten.
  glow.SetBlend(kBlendSrcAlpha, kBlendOne);
  glow.colour[0] = 0.6f;
  glow.colour[1] = 0.6f;
  glow.colour[2] = 1.0f;
  glow.colour2[0] = glow.colour2[1] = glow.colour2[2] = 1.0f;
  glow.alpha = alpha;
  glow.flags |= kMaterialTwoSided;

  // Inset by 2 on each side: a glyph 20 wide at x = 100 and scale 1 glows from 102 to 118.
  const float x0 = x + 2.0f, y0 = y + 2.0f;
  const float x1 = x + static_cast<float>(g.width) * scale - 2.0f;
  const float y1 = y + static_cast<float>(lineHeight) * scale - 2.0f;
  RenderVertex corners[4];
  const float xy[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = RenderVertex{};
    corners[i].position = Vec3(xy[i][0], xy[i][1], 1.0f);
    corners[i].r = corners[i].g = 0.7f * alpha;
    corners[i].b = corners[i].a = alpha;
  }
  // Screen space is switched off for this polygon and then set to 1, whatever it was before the
  // call.
  device->SetRenderState(kStateScreenSpace, 0);
  device->SetMaterial(&glow);
  device->DrawPolygon(corners, 4);
  device->SetRenderState(kStateScreenSpace, 1);
  return 1;
}

std::int32_t Font::PrintToImage(Image* image, float x, float y, const char* text) {
  if (notReady || image == nullptr || text == nullptr || atlas == nullptr) return 0;
  // The atlas size turns texture fractions back into pixels: u = 0.25 in an atlas 256 wide is
  // column 64.
  const auto w = static_cast<float>(atlas->width);
  const auto h = static_cast<float>(atlas->height);
  bool usable = true;
  Layout(text, x, y, [&](const GlyphRecord& g, float& gx, float gy) {
    const float glyphWidth = static_cast<float>(g.width) * scale;
    const float advance = glyphWidth + static_cast<float>(spacing) * scale;
    std::unique_ptr<Image> cut(atlas->Crop(Rect(static_cast<std::int32_t>(g.topLeft.u * w),
                                                static_cast<std::int32_t>(g.topLeft.v * h),
                                                static_cast<std::int32_t>(g.bottomRight.u * w),
                                                static_cast<std::int32_t>(g.bottomRight.v * h))));
    // A glyph that cannot be cut is left out but keeps its place in the line, and the result can
    // still be 1.
    if (cut == nullptr) {
      gx += advance;
      return true;
    }
    // Each edge is truncated separately, so equal glyphs can differ by a pixel: a width of 4.5
    // covers 10 to 14 from x = 10, but 10 to 15 from x = 10.5.
    const Rect target(static_cast<std::int32_t>(gx), static_cast<std::int32_t>(gy),
                      static_cast<std::int32_t>(gx + glyphWidth),
                      static_cast<std::int32_t>(gy + static_cast<float>(lineHeight) * scale));
    const std::int32_t targetW = target.right - target.left;
    const std::int32_t targetH = target.bottom - target.top;
    // Resizes only when the sizes differ, so an exact match keeps its atlas pixels.
    if (cut->width != targetW || cut->height != targetH) {
      cut->Resize(targetW, targetH);
      if (!cut->IsOk() || !cut->valid) {
        // Ends the walk and makes the call return 0; glyphs already tiled stay in the image.
        usable = false;
        return false;
      }
    }
    image->Tile(target, cut.get());
    gx += advance;
    return true;
  });
  return usable ? 1 : 0;
}

// A bitmap font: a strip of glyphs cut into a texture atlas, drawn through
// the device one TexturedQuad per character. Text is 8-bit (Windows-1251),
// read as unsigned bytes; byte 255 is never drawn.
#pragma once
#include <cstdint>

#include "engine/font_strip.h"
#include "engine/material.h"
#include "platform/merge_alpha.h"  // FontWithAlpha merges through it

class Image;
class RenderDevice;
class Texture;
class TexturedQuad;

class Font {
 public:
  // Loads the strip image and cuts it (Init). A strip that cannot be loaded
  // leaves the font not ready.
  Font(const char* imageFile, const char* glyphList, std::int32_t spaceWidth, std::int32_t spacing);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A font from a colour strip and a grey alpha strip (MergeAlpha). Writes
  // "Font: Doing Init." before cutting, or "Font: Bad stuff." when either
  // image is unusable; without both names the font stays empty. Never null.
  static Font* FontWithAlpha(const char* colourFile, const char* alphaFile, const char* glyphList,
                             std::int32_t spaceWidth, std::int32_t spacing);

  // Cuts the strip (converted to format 32 in place) into the atlas. Every
  // failure leaves the font not ready; a strip whose glyph runs never match
  // the list writes "Font: Font unsuitable!".
  void Init(Image* image, const char* glyphList, std::int32_t spaceWidth, std::int32_t spacing);

  std::int32_t NotReady() const { return notReady; }

  // Draws the text from (x, y), the top-left corner of the first glyph; a
  // newline returns to x one line height (unscaled) lower. 0 when not ready
  // or without device or text.
  std::int32_t Print(RenderDevice* device, float x, float y, const char* text);
  // Formats (at most 255 bytes) and prints at (x, y).
  static std::int32_t Printf(Font* font, RenderDevice* device, std::int32_t x, std::int32_t y,
                             const char* format, ...) __attribute__((format(printf, 5, 6)));
  // Width of the text in pixels at the current scale (newlines not counted).
  float TextWidth(const char* text) const;
  // A translucent blue-white box over the cell of one glyph (the text must be
  // exactly one character). 0 when not ready, without device or text, for
  // alpha <= 0 or another length; 1 otherwise.
  std::int32_t GlowGlyph(RenderDevice* device, float x, float y, const char* text, float alpha);
  // Renders the text into the image by copying glyph rectangles out of the
  // atlas. 0 when not ready or without image, text or atlas.
  std::int32_t PrintToImage(Image* image, float x, float y, const char* text);

  Texture* atlas = nullptr;
  Material material;
  float scale = 1.0f;
  std::int32_t notReady = 1;
  GlyphRecord glyphs[256] = {};
  std::int32_t spaceWidth = 0;
  std::int32_t spacing = 0;
  std::int32_t lineHeight = 0;
  TexturedQuad* quad = nullptr;

 private:
  Font() = default;
  template <class Glyph>
  void Layout(const char* text, float x, float y, Glyph glyph) const;
};


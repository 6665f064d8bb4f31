/*
 * Translates engine textures and materials into the plain records the rendering core takes, with
 * DescribeMaterial using SourceOf for both of its textures.
 */
#include "renderer/gl/engine_records.h"

#include <cstring>

#include "engine/material.h"
#include "engine/texture.h"
#include "renderer/gl/pixel_unpack.h"

namespace glr {

// The texture's address is the key, the same one GlTextureManager::Release passes later. Null
// gives a default record.
TextureSource SourceOf(const Texture* t) {
  TextureSource s;
  if (!t) return s;
  s.key = t;
  s.width = t->width;
  s.height = t->height;
  s.format = t->format;
  s.sizeLevel = t->sizeLevel;
  s.flags = t->flags;
  // A pixel block whose texel size disagrees with its format is not read.
  s.pixels = t->bytesPerPixel == TexelBytes(t->format) ? t->pixels : nullptr;
  // A negative count becomes 0; cast directly, -1 would turn into a huge size.
  s.pixelCount = t->pixelCount > 0 ? static_cast<std::size_t>(t->pixelCount) : 0;
  s.palette = t->palette;
  return s;
}

MaterialInfo DescribeMaterial(const Material* m) {
  MaterialInfo i;
  // Fields not set here keep the defaults of MaterialInfo.
  if (!m) {
    i.shading = 0;
    i.colour[0] = i.colour[1] = i.colour[2] = 1.0f;
    return i;
  }
  i.shading = m->shading;
  i.transparency = m->transparency;
  i.blendSrc = m->sourceBlend;
  i.blendDst = m->destBlend;
  i.texture = SourceOf(m->texture);
  i.secondTexture = SourceOf(m->texture2);
  i.stages = m->stageCount;
  std::memcpy(i.colour, m->colour, sizeof i.colour);
  i.alpha = m->alpha;
  i.flags = m->flags;
  return i;
}

}  // namespace glr

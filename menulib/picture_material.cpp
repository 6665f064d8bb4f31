/*
 * Builds the material that a picture draws with, around a texture it only points to. The
 * allocation does not throw, so callers must test the result for null.
 */
#include "menulib/picture_material.h"

#include <new>

#include "engine/material.h"

Material* NewPictureMaterial(Texture* texture, std::int32_t sourceBlend, std::int32_t destBlend) {
  auto* material = new (std::nothrow) Material;
  if (material == nullptr) return nullptr;
  material->SetShading(kShadingSmooth);
  material->SetTransparency(0);
  material->flags |= kMaterialTwoSided;
  for (int i = 0; i < 3; ++i) material->colour[i] = material->colour2[i] = 1.0f;
  material->alpha = 1.0f;
  material->texture = texture;
  material->SetBlend(sourceBlend, destBlend);
  return material;
}

/*
 * Derives the blend flag anew in each setter; code that writes the public fields directly must
 * call UpdateBlendFlag itself.
 */
#include "engine/material.h"

Material::Material() { UpdateBlendFlag(); }

void Material::SetTransparency(std::int32_t mode) {
  transparency = mode;
  UpdateBlendFlag();
}

void Material::SetSourceBlend(std::int32_t code) {
  sourceBlend = code;
  UpdateBlendFlag();
}

void Material::SetDestBlend(std::int32_t code) {
  destBlend = code;
  UpdateBlendFlag();
}

void Material::SetBlend(std::int32_t source, std::int32_t destination) {
  sourceBlend = source;
  destBlend = destination;
  UpdateBlendFlag();
}

void Material::UpdateBlendFlag() {
  bool needs = transparency > 0 || sourceBlend != 1 || destBlend != 0;
  // These pairs are drawn without blending.
  if (destBlend == 0 && (sourceBlend == 4 || sourceBlend == 5)) needs = false;
  // Runs after the general test and overrides it, so even a positive transparency mode leaves the
  // flag clear for these pairs.
  if ((destBlend == 2 || destBlend == 6) && (sourceBlend == 3 || sourceBlend == 7)) needs = false;
  if (needs)
    flags |= kMaterialBlend;
  else
    flags &= ~kMaterialBlend;
}

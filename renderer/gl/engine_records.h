// What the module reads from the engine's textures and materials, by their
// named fields.
#pragma once

#include "renderer/gl/render_core.h"

class Material;
class Texture;

namespace glr {

// What the module reads from an engine texture.
TextureSource SourceOf(const Texture* texture);
// What the module reads from a material; null reads as untextured white.
MaterialInfo DescribeMaterial(const Material* material);

}  // namespace glr

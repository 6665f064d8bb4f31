// Procedural surface textures of the arenas and models (256 x 256, tileable).
#pragma once
#include <string>
#include <vector>

#include "tools/mkdata/canvas.h"

namespace mkdata {

enum class Surface {
  Grass, DarkGrass, Earth, Concrete, Brick, Planks, Bark, Leaves, RoofTiles, Plaster,
  Asphalt, Metal, Rock, Snow, Crate, Water,
};

// A tileable texture of the surface; the seed varies the pattern.
Canvas MakeSurface(Surface surface, std::uint32_t seed, int size = 256);

}  // namespace mkdata

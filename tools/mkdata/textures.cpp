/*
 * Paints square surface textures from a seed, so the same arguments give the same picture. Apart
 * from planks, bark and the crate, each recipe starts with Mottled noise between two colours and
 * may then add strokes, grain, seams or shading. Steps that multiply or replace pixels work on
 * what is already there, so their order is part of the look. Boards, bricks and tiles are sized in
 * fixed pixels, so a larger canvas shows more of them, not bigger ones.
 */
#include "tools/mkdata/textures.h"

#include <algorithm>
#include <cmath>

namespace mkdata {
namespace {

// Colours each pixel between two colours by tileable noise.
Canvas Mottled(int size, std::uint32_t seed, Rgba a, Rgba b, float cell, int octaves = 5,
               float contrast = 1.0f) {
  Canvas c(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Passing size as both periods makes the noise repeat at the canvas edges, which is what
      // lets the texture tile.
      float n = FractalNoise(seed, float(x), float(y), cell, octaves, size, size);
      // Contrast above 1 can push the weight out of range, hence the clamp: n = 0.8 at contrast
      // 1.4 gives 1.06, which becomes 1.
      c.at(x, y) = Mix(a, b, std::clamp(0.5f + 0.5f * n * contrast, 0.0f, 1.0f));
    }
  return c;
}

// Darkens thin lines of mortar between rectangular units laid in courses.
void Courses(Canvas& c, int unitW, int unitH, int mortar, Rgba mortarColour, std::uint32_t seed,
             float jitter) {
  // The width serves for both directions, so the canvas must be square.
  const int size = c.width();
  for (int y = 0; y < size; ++y) {
    int row = y / unitH;
    // Odd courses shift by half a unit, e.g. 32 pixels for bricks 64 wide.
    int offset = (row % 2) * unitW / 2;
    for (int x = 0; x < size; ++x) {
      // Wrapping lets a unit cut by the right edge continue on the left, provided size is a
      // multiple of unitW.
      int xx = (x + offset) % size;
      int col = xx / unitW;
      // Mortar takes the first pixels of each unit, so a 64 by 32 brick with mortar 4 shows a face
      // of 60 by 28.
      bool joint = (y % unitH) < mortar || (xx % unitW) < mortar;
      Rgba& p = c.at(x, y);
      if (joint) {
        p = mortarColour;
      } else {
        // Sampled by column and row instead of by pixel, so a whole unit gets one shade.
        float shade = 1.0f + jitter * FractalNoise(seed, float(col * 13), float(row * 7), 1, 1, 64, 64);
        p.r *= shade;
        p.g *= shade;
        p.b *= shade;
      }
    }
  }
}

}  // namespace

Canvas MakeSurface(Surface surface, std::uint32_t seed, int size) {
  switch (surface) {
    case Surface::Grass: {
      Canvas c = Mottled(size, seed, Hex(0x3F6B24), Hex(0x7FA843), 64, 6, 1.4f);
      // Blades: short light and dark strokes.
      for (int i = 0; i < size * 6; ++i) {
        // Unsigned products wrap in a defined way, so these remainders scatter the strokes
        // repeatably without a generator object.
        float x = float((seed * 37u + std::uint32_t(i) * 7919u) % std::uint32_t(size));
        float y = float((seed * 11u + std::uint32_t(i) * 104729u) % std::uint32_t(size));
        // Gives a lean of -3 to 3 pixels. The remainder is cast to int before the subtraction, as
        // an unsigned value below 3 would wrap to a huge one.
        float lean = float(int(std::uint32_t(i) * 2654435761u % 7u) - 3);
        Rgba blade = (i % 3 == 0) ? Hex(0x9CC45A, 0.5f) : Hex(0x2C4F17, 0.4f);
        c.Line(x, y, x + lean, y - 5, 1.0f, blade);
      }
      return c;
    }
    case Surface::DarkGrass:
      return Mottled(size, seed, Hex(0x1C2E14), Hex(0x3B5428), 48, 6, 1.3f);
    case Surface::Earth: {
      Canvas c = Mottled(size, seed, Hex(0x5A3F27), Hex(0x8C6B45), 80, 6, 1.2f);
      c.Grain(seed + 5, 6, 0.15f, 2);
      return c;
    }
    case Surface::Concrete: {
      Canvas c = Mottled(size, seed, Hex(0x7D7D78), Hex(0xA3A39C), 96, 6, 0.8f);
      c.Grain(seed + 3, 4, 0.12f, 2);
      // Formwork seams.
      for (int x = 0; x < size; ++x) c.Blend(x, size / 2, Hex(0x505050, 0.6f));
      for (int y = 0; y < size; ++y) c.Blend(size / 2, y, Hex(0x505050, 0.4f));
      return c;
    }
    case Surface::Brick: {
      Canvas c = Mottled(size, seed, Hex(0x8A3B26), Hex(0xB5573A), 24, 4, 1.0f);
      // Needs the mottled base first, because it shades the brick faces by multiplying them. The
      // grain follows so that it falls on the mortar as well.
      Courses(c, 64, 32, 4, Hex(0xBDB5A6), seed, 0.25f);
      c.Grain(seed + 9, 8, 0.1f, 2);
      return c;
    }
    case Surface::Planks: {
      Canvas c(size, size);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          int plank = x / 32;
          // Bands run across the board about every 35 pixels and are bent by noise. Adding the
          // plank number to the seed gives each board its own grain.
          float ring = std::sin((float(y) * 0.06f + FractalNoise(seed + std::uint32_t(plank), float(x), float(y), 64, 3, size, size) * 6.0f) * 3.0f);
          Rgba base = Mix(Hex(0x7A5230), Hex(0xA8763F), 0.5f + 0.25f * ring);
          // Picks one of five tones from 0.85 to 1.0. As 37 leaves 2 when divided by 5,
          // neighbouring boards differ.
          float tone = 0.85f + 0.15f * float((plank * 37 + int(seed)) % 5) / 4.0f;
          base.r *= tone;
          base.g *= tone;
          base.b *= tone;
          // Set after the toning so that the gaps between boards all have the same colour.
          if (x % 32 < 2) base = Hex(0x3A2614);
          c.at(x, y) = base;
        }
      return c;
    }
    case Surface::Bark: {
      Canvas c(size, size);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          // Scaling x by 4 and y by 0.5 stretches the noise into vertical streaks. The periods are
          // scaled alike so that it still repeats at the edges.
          float n = FractalNoise(seed, float(x) * 4, float(y) * 0.5f, 128, 5, size * 4, size / 2);
          // The absolute value turns each zero of the sine into a sharp dark crease, about 21
          // pixels apart before the noise bends them.
          float ridge = std::fabs(std::sin(float(x) * 0.15f + n * 4.0f));
          c.at(x, y) = Mix(Hex(0x2B1D12), Hex(0x6B5239), ridge);
        }
      return c;
    }
    case Surface::Leaves: {
      Canvas c = Mottled(size, seed, Hex(0x1F3D12), Hex(0x4E7A2A), 16, 4, 1.6f);
      c.Grain(seed + 1, 32, 0.3f, 3);
      return c;
    }
    case Surface::RoofTiles: {
      Canvas c = Mottled(size, seed, Hex(0x6E2A1B), Hex(0x9E4630), 32, 4, 1.0f);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          int row = y / 24;
          // Shifts odd rows by half of the 32-pixel tile, then measures the position across it
          // from 0 to 1.
          float u = float((x + (row % 2) * 16) % 32) / 32.0f;
          float v = float(y % 24) / 24.0f;
          // Rounds each tile: the factor is 0.65 at its sides, and along its middle it rises from
          // 0.86 at the top to about 0.99 at the bottom.
          float shade = 0.65f + 0.35f * std::sin(u * 3.14159f) * (0.6f + 0.4f * v);
          Rgba& p = c.at(x, y);
          p.r *= shade;
          p.g *= shade;
          p.b *= shade;
        }
      return c;
    }
    case Surface::Plaster: {
      Canvas c = Mottled(size, seed, Hex(0xB8AE98), Hex(0xD9D0B8), 128, 6, 0.9f);
      c.Grain(seed + 2, 3, 0.08f, 2);
      return c;
    }
    case Surface::Asphalt: {
      Canvas c = Mottled(size, seed, Hex(0x2E2E30), Hex(0x4A4A4C), 64, 5, 0.8f);
      c.Grain(seed + 4, 2, 0.25f, 1);
      return c;
    }
    case Surface::Metal: {
      Canvas c = Mottled(size, seed, Hex(0x5C6166), Hex(0x8E959C), 128, 4, 0.6f);
      // Starts at row 0, so one seam lies on the edge where repeated textures meet.
      for (int y = 0; y < size; y += 64)
        for (int x = 0; x < size; ++x) c.Blend(x, y, Hex(0x2A2D30, 0.8f));
      return c;
    }
    case Surface::Rock: {
      Canvas c = Mottled(size, seed, Hex(0x55524C), Hex(0x8F8A80), 48, 6, 1.5f);
      c.Grain(seed + 8, 12, 0.2f, 3);
      return c;
    }
    case Surface::Snow:
      return Mottled(size, seed, Hex(0xC9D3DE), Hex(0xF4F7FA), 64, 5, 0.7f);
    case Surface::Crate: {
      // Reuses the planks recipe, which does not call back, so the recursion is one level deep.
      Canvas c = MakeSurface(Surface::Planks, seed, size);
      const Rgba frame = Hex(0x4A3119);
      c.FillRect(0, 0, size, 16, frame);
      c.FillRect(0, size - 16, size, size, frame);
      c.FillRect(0, 0, 16, size, frame);
      c.FillRect(size - 16, 0, size, size, frame);
      // Runs between opposite inner corners of the 16-pixel frame in the same colour, so the brace
      // merges with it. This needs a size above 32.
      c.Line(16, 16, float(size - 16), float(size - 16), 14, frame);
      return c;
    }
    case Surface::Water: {
      Canvas c = Mottled(size, seed, Hex(0x1D3F55), Hex(0x3F7390), 64, 4, 1.2f);
      return c;
    }
  }
  // Reached when no case matches; the result is an unpainted canvas of the requested size.
  return Canvas(size, size);
}

}  // namespace mkdata

/*
 * Draws shapes into a grid of float colours and turns the result into bytes only on output. The
 * shape fills work out how much of each pixel they cover and pass that to Blend, which clips to
 * the canvas and composites; the gradient and the grain write pixels directly. Colour is stored
 * unmultiplied by alpha, so channels can be packed as they stand. Later calls paint over earlier
 * ones, so call order decides the picture.
 */
#include "tools/mkdata/canvas.h"

#include <algorithm>
#include <cmath>

namespace mkdata {
namespace {
// Clamping first keeps values that Grain pushed past 1 from wrapping; rounding maps 0.5 (127.5) to
// 128.
unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float Hash(std::uint32_t seed, int x, int y) {
  std::uint32_t h = seed * 0x9E3779B1u ^ std::uint32_t(x) * 0x85EBCA77u ^ std::uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, hence -1 to
  // just under 1.
  return float(h >> 8) / float(1u << 23) - 1.0f;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Blends the hashed values of the four surrounding lattice corners; the smoothed fractions flatten
// the slope at each corner, hiding the grid.
float ValueNoise(std::uint32_t seed, float x, float y, int cellsX, int cellsY) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
  auto cell = [&](int cx, int cy) {
    // The remainder of a negative number is negative, so it is wrapped twice: with 4 cells, -1
    // becomes 3. This wrap is what makes the noise tile.
    cx = ((cx % cellsX) + cellsX) % cellsX;
    cy = ((cy % cellsY) + cellsY) % cellsY;
    return Hash(seed, cx, cy);
  };
  float a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
}  // namespace

// t is not clamped, so values outside 0..1 extrapolate.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Hex(std::uint32_t rgb, float alpha) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f,
          alpha};
}

float FractalNoise(std::uint32_t seed, float x, float y, float cell, int octaves, int periodX,
                   int periodY) {
  float sum = 0, norm = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    // A whole number of cells must fit the period or the edges would not meet: period 256 with
    // cell 100 gives 3 cells of about 85 pixels.
    int cellsX = std::max(1, int(std::lround(float(periodX) / cell)));
    int cellsY = std::max(1, int(std::lround(float(periodY) / cell)));
    sum += amp * ValueNoise(seed + std::uint32_t(o) * 7919u, x * float(cellsX) / float(periodX),
                            y * float(cellsY) / float(periodY), cellsX, cellsY);
    norm += amp;
    amp *= 0.5f;
    cell *= 0.5f;
    // Octaves finer than a pixel are skipped; norm counts only those summed, so the result stays
    // in -1..1. At least one octave is needed, or this divides by zero.
    if (cell < 1.0f) break;
  }
  return sum / norm;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : w_(width), h_(height), px_(std::size_t(width) * std::size_t(height), fill) {}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  Rgba& d = at(x, y);
  // Source-over with unmultiplied colour: half-covered white on a fully transparent pixel gives
  // alpha 0.5 and still pure white, so no dark fringe appears.
  float outA = a + d.a * (1 - a);
  if (outA <= 0) {
    d = {0, 0, 0, 0};
    return;
  }
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, const Rgba& c) {
  for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) Blend(x, y, c);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c) {
  int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
  int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      // Scaled by the smaller radius, so it is exact for circles: radius 10 with a pixel centre
      // 9.8 away gives 0.2, hence coverage 0.7. Both radii must be nonzero.
      float edge = (1.0f - d) * std::min(rx, ry);  // pixels inside the rim
      if (edge > -0.5f) Blend(x, y, c, std::clamp(edge + 0.5f, 0.0f, 1.0f));
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Rgba& c) {
  // Coverage from each pixel centre's distance to the segment.
  const float half = width / 2;
  int bx0 = int(std::floor(std::min(x0, x1) - half - 1)), bx1 = int(std::ceil(std::max(x0, x1) + half + 1));
  int by0 = int(std::floor(std::min(y0, y1) - half - 1)), by1 = int(std::ceil(std::max(y0, y1) + half + 1));
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Clamping t to the segment gives round ends; a zero-length line becomes a dot.
      float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
      float d = std::hypot(px - (x0 + dx * t), py - (y0 + dy * t));
      float cov = std::clamp(half - d + 0.5f, 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, c, cov);
    }
}

void Canvas::FillPolygon(const std::vector<float>& xy, const Rgba& c) {
  const std::size_t n = xy.size() / 2;
  if (n < 3) return;
  float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
  for (std::size_t i = 0; i < n; ++i) {
    minX = std::min(minX, xy[2 * i]);
    maxX = std::max(maxX, xy[2 * i]);
    minY = std::min(minY, xy[2 * i + 1]);
    maxY = std::max(maxY, xy[2 * i + 1]);
  }
  auto inside = [&](float px, float py) {
    bool in = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      // Counts edges crossed to the right of the point. The half-open y test counts a shared
      // vertex once and skips horizontal edges, so the division is never by zero.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  for (int y = std::max(0, int(minY)); y <= std::min(h_ - 1, int(maxY) + 1); ++y)
    for (int x = std::max(0, int(minX)); x <= std::min(w_ - 1, int(maxX) + 1); ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4);
      // Four of the 16 samples inside give coverage 0.25.
      if (hits > 0) Blend(x, y, c, float(hits) / 16.0f);
    }
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float r, const Rgba& c) {
  for (int y = std::max(0, int(y0)); y < std::min(h_, int(std::ceil(y1))); ++y)
    for (int x = std::max(0, int(x0)); x < std::min(w_, int(std::ceil(x1))); ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Distance beyond the rectangle inset by r. Along a straight side only one of dx and dy is
      // nonzero, so -d is the distance to that side; in a corner it is the distance to the arc.
      float dx = std::max({x0 + r - px, 0.0f, px - (x1 - r)});
      float dy = std::max({y0 + r - py, 0.0f, py - (y1 - r)});
      float d = std::sqrt(dx * dx + dy * dy) - r;  // < 0 inside
      float edgeX = std::min(px - x0, x1 - px), edgeY = std::min(py - y0, y1 - py);
      float cov = std::clamp(std::min({-d, edgeX, edgeY}) + 0.5f, 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, c, cov);
    }
}

void Canvas::VerticalGradient(const Rgba& top, const Rgba& bottom) {
  for (int y = 0; y < h_; ++y) {
    // Dividing by h_ - 1 makes the last row exactly bottom; a single row takes top. Alpha is
    // replaced too.
    Rgba c = Mix(top, bottom, h_ > 1 ? float(y) / float(h_ - 1) : 0.0f);
    for (int x = 0; x < w_; ++x) at(x, y) = c;
  }
}

void Canvas::Grain(std::uint32_t seed, float cell, float amount, int octaves) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // The canvas size is the noise period, so a texture that tiled before still tiles.
      float n = FractalNoise(seed, float(x), float(y), cell, octaves, w_, h_);
      Rgba& p = at(x, y);
      // One factor for all three channels keeps the hue; alpha is untouched.
      float k = 1 + amount * n;
      p.r *= k;
      p.g *= k;
      p.b *= k;
    }
}

// Packs the pixels as bytes in the given channel order (0 r, 1 g, 2 b, 3 a).
std::vector<unsigned char> Canvas::Pack(std::initializer_list<int> order) const {
  std::vector<unsigned char> out;
  out.reserve(px_.size() * order.size());
  for (const Rgba& p : px_)
    for (int ch : order) out.push_back(Byte(ch == 0 ? p.r : ch == 1 ? p.g : ch == 2 ? p.b : p.a));
  return out;
}

std::vector<unsigned char> Canvas::Bgra() const { return Pack({2, 1, 0, 3}); }
// Alpha is dropped, not composited, so a transparent pixel shows its stored colour.
std::vector<unsigned char> Canvas::Rgb() const { return Pack({0, 1, 2}); }
std::vector<unsigned char> Canvas::Bgr() const { return Pack({2, 1, 0}); }

std::vector<unsigned char> Canvas::Grey() const {
  std::vector<unsigned char> out;
  out.reserve(px_.size());
  // The weights sum to 1, so white gives 255 and pure green 150; alpha is ignored.
  for (const Rgba& p : px_) out.push_back(Byte(0.299f * p.r + 0.587f * p.g + 0.114f * p.b));
  return out;
}

}  // namespace mkdata

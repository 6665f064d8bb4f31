// An RGBA picture for the data kit's procedural art, with the few drawing
// operations the textures, menus and sprites are made of.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mkdata {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;  // 0..1
};
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {});
  int width() const { return w_; }
  int height() const { return h_; }
  Rgba& at(int x, int y) { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
  const Rgba& at(int x, int y) const { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }

  // Alpha-blends a colour over one pixel (ignored outside the canvas).
  void Blend(int x, int y, const Rgba& c, float coverage = 1.0f);
  void FillRect(int x0, int y0, int x1, int y1, const Rgba& c);  // [x0, x1) x [y0, y1)
  void FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c);  // antialiased
  void Line(float x0, float y0, float x1, float y1, float width, const Rgba& c);
  void VerticalGradient(const Rgba& top, const Rgba& bottom);
  // Fills a polygon (even-odd rule), 4 x 4 supersampled at the edges.
  void FillPolygon(const std::vector<float>& xy, const Rgba& c);
  // A rectangle with rounded corners of radius r.
  void FillRoundRect(float x0, float y0, float x1, float y1, float r, const Rgba& c);

  // Multiplies every pixel's colour by (1 + amount * noise), noise in -1..1
  // from tileable fractal noise of the given cell size.
  void Grain(std::uint32_t seed, float cell, float amount, int octaves = 4);

  // 8-bit outputs, top row first.
  std::vector<unsigned char> Bgra() const;  // B, G, R, A
  std::vector<unsigned char> Rgb() const;   // R, G, B
  std::vector<unsigned char> Bgr() const;   // B, G, R
  std::vector<unsigned char> Grey() const;  // luminance

 private:
  std::vector<unsigned char> Pack(std::initializer_list<int> order) const;
  int w_, h_;
  std::vector<Rgba> px_;
};

// Tileable fractal value noise in -1..1 over a period of (periodX, periodY)
// pixels; cell is the largest feature size.
float FractalNoise(std::uint32_t seed, float x, float y, float cell, int octaves, int periodX,
                   int periodY);

}  // namespace mkdata

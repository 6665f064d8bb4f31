/*
 * Records which colour a face should show: AddTexelProbes has SpotMean average the canvas round
 * the middle of a face's texture coordinates, drops faces whose spot varies too much and thins out
 * the rest evenly.
 */
#include "tools/mkdata/probes.h"

#include <algorithm>
#include <cmath>

namespace mkdata {

Rgba SpotMean(const Canvas& canvas, float u, float v, int r, float* range) {
  const int w = canvas.width(), h = canvas.height();
  const int cx = int(std::floor((u - std::floor(u)) * float(w)));
  const int cy = int(std::floor((v - std::floor(v)) * float(h)));
  Rgba sum{0, 0, 0, 0}, lo{1, 1, 1, 1}, hi{0, 0, 0, 0};
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      // The % operator keeps the sign, so column -2 needs the second step to become 254 at width
      // 256.
      const Rgba& p = canvas.at(((cx + dx) % w + w) % w, ((cy + dy) % h + h) % h);
      sum.r += p.r, sum.g += p.g, sum.b += p.b;
      lo = {std::min(lo.r, p.r), std::min(lo.g, p.g), std::min(lo.b, p.b), 1};
      hi = {std::max(hi.r, p.r), std::max(hi.g, p.g), std::max(hi.b, p.b), 1};
      ++n;
    }
  if (range != nullptr) *range = std::max({hi.r - lo.r, hi.g - lo.g, hi.b - lo.b});
  return {sum.r / float(n), sum.g / float(n), sum.b / float(n), 1};
}

void AddTexelProbes(std::vector<TexelProbe>& out, const std::string& model, const std::string& object,
                    const MeshBuilder& mb, const Canvas& canvas, const std::string& texture,
                    std::size_t most) {
  // Grain and old paint marks vary a painted area a little; an edge between
  // two areas varies it a lot.
  constexpr float kFlatArea = 0.3f;
  const auto& uv = mb.MeantUv();
  std::vector<TexelProbe> usable;
  int f = 0;
  for (const writers::Face3ds& face : mb.Faces()) {
    const float u = (uv[face.a][0] + uv[face.b][0] + uv[face.c][0]) / 3;
    const float v = (uv[face.a][1] + uv[face.b][1] + uv[face.c][1]) / 3;
    float range = 0;
    Rgba mean = SpotMean(canvas, u, v, 3, &range);
    if (range < kFlatArea) usable.push_back({model, object, f, texture, mean});
    // Rejected faces count too, since a probe stores the index within the whole object.
    ++f;
  }
  // With 100 usable faces and most = 24 the step is 4, and most running out ends the loop after
  // index 92. The inner max prevents a division by zero, the outer one a step of zero.
  const std::size_t step = std::max<std::size_t>(1, usable.size() / std::max<std::size_t>(1, most));
  for (std::size_t i = 0; i < usable.size() && most > 0; i += step, --most) out.push_back(usable[i]);
}

}  // namespace mkdata

/*
 * Collects triangles in growing arrays and turns them into a 3DS object. Every shape ends in
 * Vertex and Triangle, and flat sides get there through Quad and QuadShowing. Positions and
 * texture coordinates share one index, as do faces and their material names, so each pair must
 * grow together. Transform, Rotate and ScaleFrom change positions from a given vertex to the end,
 * so note VertexCount before adding a part and move the part before adding the next. ToObject
 * copies the result out and leaves the builder usable.
 */
#include "tools/mkdata/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace mkdata {
namespace {
constexpr float kPi = 3.14159265f;
}

Float3 Add(const Float3& a, const Float3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Float3 Sub(const Float3& a, const Float3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Float3 Scale(const Float3& a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
// Right-handed: x cross y gives z. For a counter-clockwise triangle, the cross product of its
// edges from the first corner points at the viewer.
Float3 Cross(const Float3& a, const Float3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(const Float3& a, const Float3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Float3 Normalize(const Float3& a) {
  float l = std::sqrt(Dot(a, a));
  // A zero vector comes back unchanged, which avoids dividing by zero.
  return l > 0 ? Scale(a, 1.0f / l) : a;
}

int MeshBuilder::Vertex(const Float3& p, float u, float v) {
  vertices_.push_back(p);
  uv_.push_back({u, v});
  return int(vertices_.size()) - 1;
}

// Corner order decides which way the face looks. Indexes are stored in 16 bits, so one builder
// must stay within 65,536 vertices.
void MeshBuilder::Triangle(int a, int b, int c, const std::string& material) {
  faces_.push_back({std::uint16_t(a), std::uint16_t(b), std::uint16_t(c), 0x0007});
  faceMaterial_.push_back(material);
}

void MeshBuilder::Quad(const Float3& p0, const Float3& p1, const Float3& p2, const Float3& p3,
                       const std::string& material, float unitsPerRepeat) {
  // Only the edges p0-p1 and p0-p3 are measured. A quad 4 wide and 2 high with unitsPerRepeat 2
  // gets su = 2 and sv = 1, so the picture repeats twice across and once up.
  Float3 eu = Sub(p1, p0), ev = Sub(p3, p0);
  float lu = std::sqrt(Dot(eu, eu)), lv = std::sqrt(Dot(ev, ev));
  float su = unitsPerRepeat > 0 ? lu / unitsPerRepeat : 1.0f;
  float sv = unitsPerRepeat > 0 ? lv / unitsPerRepeat : 1.0f;
  QuadShowing(p0, p1, p2, p3, material, {0, 0, su, sv});
}

void MeshBuilder::QuadShowing(const Float3& p0, const Float3& p1, const Float3& p2, const Float3& p3,
                              const std::string& material, const std::array<float, 4>& region) {
  const auto [u0, v0, u1, v1] = region;
  // v counts from the top row, so the bottom corners p0 and p1 take the larger value v1. The two
  // triangles share the p0-p2 diagonal and keep the corner order, so both face the same way.
  int a = Vertex(p0, u0, v1), b = Vertex(p1, u1, v1), c = Vertex(p2, u1, v0), d = Vertex(p3, u0, v0);
  Triangle(a, b, c, material);
  Triangle(a, c, d, material);
}

void MeshBuilder::Box(const Float3& lo, const Float3& hi, const std::string& material,
                      float unitsPerRepeat, bool inward, unsigned faceMask) {
  // Each coordinate of lo must lie below that of hi; swapping one pair turns the faces around.
  const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
  struct Side {
    unsigned bit;
    Float3 p[4];  // counter-clockwise seen from outside
  };
  const Side sides[] = {
      {1, {{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}},
      {2, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
      {4, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
      {8, {{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}}},
      {16, {{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}}},
      {32, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
  };
  for (const Side& s : sides) {
    // A mask of 15 builds the four walls without bottom and top.
    if ((faceMask & s.bit) == 0) continue;
    // Swapping left and right corners reverses the winding but keeps the bottom edge at the
    // bottom, so a texture stands upright and unmirrored when seen from inside.
    if (inward)
      Quad(s.p[1], s.p[0], s.p[3], s.p[2], material, unitsPerRepeat);
    else
      Quad(s.p[0], s.p[1], s.p[2], s.p[3], material, unitsPerRepeat);
  }
}

void MeshBuilder::Ramp(const Float3& lo, const Float3& hi, const std::string& material,
                       float unitsPerRepeat) {
  // The slope's texture is measured along the slope, not the ground: a run of 3 and a rise of 4
  // count as 5 units. No underside is built.
  const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
  // Slope, then the high end's wall and the two side triangles.
  Quad({x0, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z0}, material, unitsPerRepeat);
  Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, material, unitsPerRepeat);
  // The side triangles stretch the picture from 0 to 1 whatever unitsPerRepeat says.
  int a = Vertex({x0, y0, z0}, 0, 1), b = Vertex({x1, y0, z0}, 1, 1), c = Vertex({x1, y0, z1}, 1, 0);
  Triangle(a, b, c, material);
  // Seen from the +y side, x runs right to left, so u is 1 at x0 and 0 at x1, and the corners are
  // taken in the opposite turn to face outward.
  int d = Vertex({x0, y1, z0}, 1, 1), e = Vertex({x1, y1, z1}, 0, 0), f = Vertex({x1, y1, z0}, 0, 1);
  Triangle(d, e, f, material);
}

void MeshBuilder::Cylinder(const Float3& base, float radius, float topRadius, float height, int sides,
                           const std::string& material, bool caps, float unitsPerRepeat) {
  // The repeat count follows the base radius even when the top is narrower. Radius 1 with
  // unitsPerRepeat 2 gives about 3.14 repeats around.
  const float circumference = 2 * kPi * radius;
  const float uMax = unitsPerRepeat > 0 ? circumference / unitsPerRepeat : 1.0f;
  const float vMax = unitsPerRepeat > 0 ? height / unitsPerRepeat : 1.0f;
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
    Float3 b0 = {base[0] + radius * std::cos(a0), base[1] + radius * std::sin(a0), base[2]};
    Float3 b1 = {base[0] + radius * std::cos(a1), base[1] + radius * std::sin(a1), base[2]};
    Float3 t0 = {base[0] + topRadius * std::cos(a0), base[1] + topRadius * std::sin(a0), base[2] + height};
    Float3 t1 = {base[0] + topRadius * std::cos(a1), base[1] + topRadius * std::sin(a1), base[2] + height};
    float u0 = uMax * float(i) / float(sides), u1 = uMax * float(i + 1) / float(sides);
    // Each side has its own four vertices, so the last side can end at uMax on the same edge where
    // the first begins at 0.
    int vb0 = Vertex(b0, u0, vMax), vb1 = Vertex(b1, u1, vMax), vt1 = Vertex(t1, u1, 0), vt0 = Vertex(t0, u0, 0);
    Triangle(vb0, vb1, vt1, material);
    // On a cone t0 and t1 coincide, so this triangle would have no area; the top cap is left out
    // for the same reason.
    if (topRadius > 0) Triangle(vb0, vt1, vt0, material);
    if (caps) {
      // Cap vertices are separate from the wall's because they map to a circle in the middle of
      // the picture. The bottom goes from b1 to b0 to face down, the top from t0 to t1 to face up.
      int c = Vertex(base, 0.5f, 0.5f);
      int p = Vertex(b1, 0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1));
      int q = Vertex(b0, 0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0));
      Triangle(c, p, q, material);
      if (topRadius > 0) {
        int ct = Vertex({base[0], base[1], base[2] + height}, 0.5f, 0.5f);
        int r = Vertex(t0, 0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0));
        int s = Vertex(t1, 0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1));
        Triangle(ct, r, s, material);
      }
    }
  }
}

void MeshBuilder::Sphere(const Float3& centre, const Float3& radii, int rings, int sides,
                         const std::string& material) {
  // Each pole is a single vertex with rings - 1 circles between them: 4 rings and 8 sides make 3 *
  // 8 + 2 = 26 vertices. rings must be at least 2, as the pole triangles need a circle to join.
  const int top = Vertex({centre[0], centre[1], centre[2] + radii[2]}, 0.5f, 0);
  std::vector<int> ring;
  for (int r = 1; r < rings; ++r) {
    float phi = kPi * float(r) / float(rings);
    for (int s = 0; s < sides; ++s) {
      float th = 2 * kPi * float(s) / float(sides);
      ring.push_back(Vertex({centre[0] + radii[0] * std::sin(phi) * std::cos(th),
                             centre[1] + radii[1] * std::sin(phi) * std::sin(th),
                             centre[2] + radii[2] * std::cos(phi)},
                            float(s) / float(sides), float(r) / float(rings)));
    }
  }
  const int bottom = Vertex({centre[0], centre[1], centre[2] - radii[2]}, 0.5f, 1);
  // r starts at 1 because the poles are not in ring, and s wraps so the last side closes on the
  // first. With 8 sides, at(2, 8) is index 8, the first vertex of the second circle.
  auto at = [&](int r, int s) { return ring[std::size_t((r - 1) * sides + (s % sides))]; };
  for (int s = 0; s < sides; ++s) {
    Triangle(top, at(1, s), at(1, s + 1), material);
    for (int r = 1; r < rings - 1; ++r) {
      Triangle(at(r, s), at(r + 1, s), at(r + 1, s + 1), material);
      Triangle(at(r, s), at(r + 1, s + 1), at(r, s + 1), material);
    }
    // Takes s + 1 before s, the reverse of the top, so the triangle faces away from the centre.
    Triangle(bottom, at(rings - 1, s + 1), at(rings - 1, s), material);
  }
}

void MeshBuilder::Extrude(const std::vector<std::array<float, 2>>& outline, float z0, float z1,
                          const std::string& material, float unitsPerRepeat) {
  const std::size_t n = outline.size();
  // Fewer than three points enclose no area, so nothing is added.
  if (n < 3) return;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& a = outline[i];
    const auto& b = outline[(i + 1) % n];
    Quad({a[0], a[1], z0}, {b[0], b[1], z0}, {b[0], b[1], z1}, {a[0], a[1], z1}, material, unitsPerRepeat);
  }
  // Caps by ear clipping (outlines are simple polygons).
  float minX = outline[0][0], maxX = minX, minY = outline[0][1], maxY = minY;
  for (const auto& p : outline) {
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
  }
  // Fits the outline's bounding box to the whole picture, with the largest y at the top row. The
  // 1e-3 floor keeps a flat outline from dividing by zero.
  auto uv = [&](const std::array<float, 2>& p) {
    return std::array<float, 2>{(p[0] - minX) / std::max(1e-3f, maxX - minX),
                                (maxY - p[1]) / std::max(1e-3f, maxY - minY)};
  };
  std::vector<std::size_t> idx(n);
  for (std::size_t i = 0; i < n; ++i) idx[i] = i;
  // Positive when a, b, c turn left: (0,0), (1,0), (1,1) gives 1. On a counter-clockwise outline
  // that marks a convex corner.
  auto cross = [&](std::size_t a, std::size_t b, std::size_t c) {
    return (outline[b][0] - outline[a][0]) * (outline[c][1] - outline[a][1]) -
           (outline[b][1] - outline[a][1]) * (outline[c][0] - outline[a][0]);
  };
  auto inTri = [&](std::size_t p, std::size_t a, std::size_t b, std::size_t c) {
    return cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0;
  };
  // Each round removes one corner or stops, so n - 2 rounds are enough (2 for a square); this is
  // only an upper bound.
  int guard = int(n * n);
  while (idx.size() > 2 && guard-- > 0) {
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      std::size_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      if (cross(a, b, c) <= 0) continue;
      bool ear = true;
      for (std::size_t p : idx)
        if (p != a && p != b && p != c && inTri(p, a, b, c)) ear = false;
      if (!ear) continue;
      auto ua = uv(outline[a]), ub = uv(outline[b]), uc = uv(outline[c]);
      Triangle(Vertex({outline[a][0], outline[a][1], z1}, ua[0], ua[1]),
               Vertex({outline[b][0], outline[b][1], z1}, ub[0], ub[1]),
               Vertex({outline[c][0], outline[c][1], z1}, uc[0], uc[1]), material);
      // The bottom cap uses the same three corners in reverse order so that it faces down.
      Triangle(Vertex({outline[c][0], outline[c][1], z0}, uc[0], uc[1]),
               Vertex({outline[b][0], outline[b][1], z0}, ub[0], ub[1]),
               Vertex({outline[a][0], outline[a][1], z0}, ua[0], ua[1]), material);
      // Dropping b makes a and c neighbours. The scan then starts afresh, because the positions in
      // idx have shifted.
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
}

void MeshBuilder::Transform(int from, const Float3& pivot, float yaw, const Float3& offset) {
  const float c = std::cos(yaw), s = std::sin(yaw);
  for (std::size_t i = std::size_t(std::max(0, from)); i < vertices_.size(); ++i) {
    // Turning the point (2,0,0) by a quarter turn about pivot (1,0,0) gives (1,1,0), and only then
    // is the offset added. Texture coordinates are not touched.
    Float3 p = Sub(vertices_[i], pivot);
    vertices_[i] = Add(Add({p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2]}, pivot), offset);
  }
}

void MeshBuilder::Rotate(int from, int axis, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Axis 2 turns x towards y as Transform does, axis 0 turns y towards z, and axis 1 turns z
  // towards x.
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;  // the plane turned: a towards b
  for (std::size_t i = std::size_t(std::max(0, from)); i < vertices_.size(); ++i) {
    Float3& p = vertices_[i];
    // Both values are copied first because p is a reference and the first assignment would spoil
    // the second.
    float pa = p[std::size_t(a)], pb = p[std::size_t(b)];
    p[std::size_t(a)] = pa * c - pb * s;
    p[std::size_t(b)] = pa * s + pb * c;
  }
}

// k should be positive: a negative factor mirrors the part and turns its faces inside out.
void MeshBuilder::ScaleFrom(int from, float k) {
  for (std::size_t i = std::size_t(std::max(0, from)); i < vertices_.size(); ++i) vertices_[i] = Scale(vertices_[i], k);
}

writers::Object3ds MeshBuilder::ToObject(const std::string& name) const {
  writers::Object3ds o;
  o.name = name;
  o.vertices = vertices_;
  o.mapping.reserve(uv_.size());
  for (const auto& uv : uv_) o.mapping.push_back({uv[0], -uv[1]});
  o.faces = faces_;
  for (std::size_t f = 0; f < faces_.size(); ++f) {
    // Faces of one material join one group even when added apart: wall, floor, wall gives wall {0,
    // 2} and floor {1}.
    auto it = std::find_if(o.groups.begin(), o.groups.end(),
                           [&](const writers::MaterialGroup3ds& g) { return g.material == faceMaterial_[f]; });
    if (it == o.groups.end()) {
      o.groups.push_back({faceMaterial_[f], {}});
      // push_back may move the groups, so the iterator is taken again.
      it = o.groups.end() - 1;
    }
    it->faces.push_back(std::uint16_t(f));
  }
  return o;
}

writers::Material3ds Material(const std::string& name, std::uint32_t rgb, const std::string& texture,
                              bool twoSided) {
  writers::Material3ds m;
  m.name = name;
  // rgb is 0xRRGGBB; the casts keep the low byte, so 0xE02828 becomes 224, 40, 40.
  m.diffuse = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
  m.textureMap = texture;
  m.twoSided = twoSided;
  return m;
}

}  // namespace mkdata

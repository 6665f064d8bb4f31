// Builds 3DS objects from simple solids in file coordinates (z up). Faces
// wind counter-clockwise seen from their front, so a solid's faces look
// outward (or inward, for rooms and arena walls, when asked).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/writers/model_3ds_writer.h"

namespace mkdata {

using writers::Float3;

Float3 Add(const Float3& a, const Float3& b);
Float3 Sub(const Float3& a, const Float3& b);
Float3 Scale(const Float3& a, float k);
Float3 Cross(const Float3& a, const Float3& b);
float Dot(const Float3& a, const Float3& b);
Float3 Normalize(const Float3& a);

class MeshBuilder {
 public:
  // A vertex of its own (positions are not shared unless a caller reuses the index).
  int Vertex(const Float3& p, float u, float v);
  void Triangle(int a, int b, int c, const std::string& material);

  // A flat quad p0..p3 counter-clockwise from the front; texture coordinates
  // by planar projection: world units per texture repeat (0 stretches 0..1).
  void Quad(const Float3& p0, const Float3& p1, const Float3& p2, const Float3& p3,
            const std::string& material, float unitsPerRepeat = 0);
  // A flat quad showing the picture's region u0..u1 x v0..v1 (v from the top
  // row): p0 at the region's bottom left, p1 bottom right, p2 top right, p3
  // top left, counter-clockwise from the front, so the picture reads there.
  void QuadShowing(const Float3& p0, const Float3& p1, const Float3& p2, const Float3& p3,
                   const std::string& material, const std::array<float, 4>& region);

  // An axis-aligned box; faceMask bits: 1 -x, 2 +x, 4 -y, 8 +y, 16 bottom, 32 top.
  void Box(const Float3& lo, const Float3& hi, const std::string& material,
           float unitsPerRepeat = 0, bool inward = false, unsigned faceMask = 63);

  // A ramp rising along +x from height lo.z at x = lo.x to hi.z at x = hi.x.
  void Ramp(const Float3& lo, const Float3& hi, const std::string& material, float unitsPerRepeat = 0);

  // Vertical cylinder or cone (topRadius 0) standing on base.
  void Cylinder(const Float3& base, float radius, float topRadius, float height, int sides,
                const std::string& material, bool caps = true, float unitsPerRepeat = 0);

  // A sphere of rings x sides with shared vertices (smooth).
  void Sphere(const Float3& centre, const Float3& radii, int rings, int sides, const std::string& material);

  // A polygon outline in the x-y plane (counter-clockwise), extruded along z
  // from z0 to z1, with caps.
  void Extrude(const std::vector<std::array<float, 2>>& outline, float z0, float z1,
               const std::string& material, float unitsPerRepeat = 0);

  // Moves and turns everything added since `from` (a vertex index) by
  // rotating about z by `yaw` radians around `pivot`, then offsetting.
  void Transform(int from, const Float3& pivot, float yaw, const Float3& offset);

  // Turns everything added since `from` about a file axis (0 x, 1 y, 2 z) through the origin.
  void Rotate(int from, int axis, float angle);
  // Scales everything added since `from` about the origin.
  void ScaleFrom(int from, float k);

  int VertexCount() const { return int(vertices_.size()); }
  int FaceCount() const { return int(faces_.size()); }
  const std::vector<Float3>& Vertices() const { return vertices_; }
  // Texture coordinates as meant: v counted from the picture's top row.
  const std::vector<std::array<float, 2>>& MeantUv() const { return uv_; }
  const std::vector<writers::Face3ds>& Faces() const { return faces_; }
  std::vector<Float3>& MutableVertices() { return vertices_; }

  // The object, with one material group per material in first-use order.
  // The file's v runs up from the picture's bottom row, so it is written as
  // -v (the reader takes -v back; repeating textures see the same texel).
  writers::Object3ds ToObject(const std::string& name) const;

 private:
  std::vector<Float3> vertices_;
  std::vector<std::array<float, 2>> uv_;
  std::vector<writers::Face3ds> faces_;
  std::vector<std::string> faceMaterial_;
};

// A material of the data kit: colour and an optional texture file name.
writers::Material3ds Material(const std::string& name, std::uint32_t rgb, const std::string& texture = "",
                              bool twoSided = false);

}  // namespace mkdata

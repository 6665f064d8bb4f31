// What the self-check looks at inside models, beyond their loading: texels
// that faces must show, and points inside closed solids whose faces must
// look outward.
#pragma once
#include <string>
#include <vector>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/mesh_builder.h"

namespace mkdata {

// A face whose picture the kit painted one colour around the spot its
// corners' texture coordinates meet at: the program must sample that colour.
struct TexelProbe {
  std::string model;    // the 3DS file as the program opens it
  std::string object;   // the mesh object's name
  int face = 0;         // in the object's face order
  std::string texture;  // the picture the face wears
  Rgba colour;          // what the kit painted there (mean of the spot)
};

// A point inside a closed solid, the faces [firstFace, lastFace) of a mesh
// object: every ray from it first meets one of them from behind (they face
// out). Solids may overlap others, so only their own faces count.
struct InsideProbe {
  std::string model;
  std::string object;
  int firstFace = 0, lastFace = 0;
  Float3 point;  // file coordinates (z up)
};

// How a menu model must stand before the menus' icon camera, which looks
// along the engine's +z with +x on the right of the screen and +y up.
struct FacingProbe {
  enum class Shape {
    PointsRight,  // narrows to a tip at its largest engine x, broad at the other end
    PointsLeft,   // the same mirrored: the tip at its smallest engine x
    FacesCamera,  // a body: wider (x) than deep (z), toes (its lowest part) towards -z
  };
  std::string model;
  Shape shape = Shape::PointsRight;
  float minHeight = 0;  // engine y extent it must reach at least
  float spin = 0;       // the turn about the vertical the screens first show it at (Icon3D::SetSpin)
};

// An object whose faces all show their picture the right way round, not
// mirrored: seen from a face's front, the picture's right runs to the right
// and its top upwards (lettering reads).
struct ReadingProbe {
  std::string model;
  std::string object;
};

struct Probes {
  std::vector<TexelProbe> texels;
  std::vector<InsideProbe> insides;
  std::vector<FacingProbe> facings;
  std::vector<ReadingProbe> readings;
};

// Probes up to `most` faces of the object, spread over it, taking only faces
// whose spot lies inside one painted area of the canvas (no edge within the
// sampled square), so the check does not hinge on where an edge falls.
void AddTexelProbes(std::vector<TexelProbe>& out, const std::string& model, const std::string& object,
                    const MeshBuilder& mb, const Canvas& canvas, const std::string& texture,
                    std::size_t most = 24);

// Mean colour of the (2r+1)^2 square around texture coordinates (u, v)
// (v from the top row), wrapping as a repeating texture does; `range` gets
// the largest spread of any channel within the square.
Rgba SpotMean(const Canvas& canvas, float u, float v, int r, float* range = nullptr);

}  // namespace mkdata

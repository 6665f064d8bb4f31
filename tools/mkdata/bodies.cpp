/*
 * Generates the human body models: a skinned mesh made of tubes, and its animation frames computed
 * from a small skeleton. MakeBodies passes a set of proportions to MakeBody, where BuildBody fills
 * a mesh and a Rig side by side. For each frame PoseFor gives the joint angles and Apply turns
 * them into vertex positions, which are then turned to the body's facing and converted with
 * ToEngine. Vertex i means the same vertex in the mesh, in the Rig and in a frame, so the order in
 * which vertices are added must not differ between them.
 */
#include "tools/mkdata/bodies.h"

#include <cmath>

#include "tools/mkdata/mesh_builder.h"

namespace mkdata {
namespace {

constexpr float kPi = 3.14159265f;

// Bones of the body in file coordinates (x forward, y left, z up).
enum Bone { Pelvis, Chest, Head, UpperArmL, ForearmL, UpperArmR, ForearmR, ThighL, ShinL, FootL,
            ThighR, ShinR, FootR, kBones };
// A parent's number is lower than that of its children. Apply relies on this, as it goes through
// the bones once and needs the parent's result first.
constexpr int kParent[kBones] = {-1, Pelvis, Chest, Chest, UpperArmL, Chest, UpperArmR,
                                 Pelvis, ThighL, ShinL, Pelvis, ThighR, ShinR};

// Filled by position in MakeBodies, so the order of the fields matters. Shoulder and hip are
// distances from the middle of the body, used with both signs for left and right.
struct Proportions {
  float shoulder, hip, chestDepth, waist, armRadius, legRadius, headRadius;
  bool hair;  // long hair down the back
};

// Rotation for column vectors: in a * b, b acts first. Arms and legs hang along -z, so a negative
// pitch swings them forward and a positive one back.
struct Mat3 {
  float m[3][3];
  static Mat3 Identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }
  static Mat3 AboutY(float a) {  // pitch: positive swings +z towards +x
    float c = std::cos(a), s = std::sin(a);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
  }
  static Mat3 AboutX(float a) {  // roll: positive swings +z towards -y
    float c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
  }
  static Mat3 AboutZ(float a) {
    float c = std::cos(a), s = std::sin(a);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
  }
  Mat3 operator*(const Mat3& o) const {
    // Starts at zero because the loops add up into it.
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
    return r;
  }
  Float3 operator*(const Float3& v) const {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
  }
};

// A pose: per bone a pitch and roll (radians), plus the pelvis lowered and turned.
struct Pose {
  // All zeros is the rest position. A negative drop raises the body.
  float pitch[kBones] = {};
  float roll[kBones] = {};
  float drop = 0, yaw = 0;
};

// boneOf and rest grow together with the mesh's vertices. A vertex added to the mesh without Tube
// would shift the two lists against it.
struct Rig {
  Float3 joint[kBones];          // rest positions of each bone's joint
  int chestFaces[2], headFaces[2];  // the chest's and the head's faces [first, last)
  std::vector<int> boneOf;       // per vertex
  std::vector<Float3> rest;      // per vertex, rest position
};

// A tube of rings between two points: shared vertices, capped by a vertex at
// each end, so every vertex has its own position.
void Tube(MeshBuilder& mb, Rig& rig, int bone, const Float3& a, const Float3& b,
          const std::vector<std::array<float, 2>>& radii, int sides, float u0, float u1, float v0,
          float v1, const std::string& material) {
  const int rings = int(radii.size());
  // The one place where vertices are made, which keeps the rig's lists and the mesh in step.
  auto add = [&](const Float3& p, float u, float v) {
    rig.boneOf.push_back(bone);
    rig.rest.push_back(p);
    return mb.Vertex(p, u, v);
  };
  Float3 axis = Sub(b, a);
  // Cross-section axes: x (forward) and y (sideways) turned to the tube.
  Float3 side = Normalize(Cross(axis, {1, 0, 0}));
  // A tube exactly along x has no usable cross product with x, so y is taken as the sideways axis.
  if (Dot(side, side) < 0.5f) side = {0, 1, 0};
  Float3 fwd = Normalize(Cross(side, axis));
  std::vector<int> ring;
  for (int r = 0; r < rings; ++r) {
    // Rings are spaced evenly from a to b: four rings sit at 0, 1/3, 2/3 and 1. A single ring sits
    // at a.
    float t = rings > 1 ? float(r) / float(rings - 1) : 0.0f;
    Float3 c = Add(a, Scale(axis, t));
    for (int s = 0; s < sides; ++s) {
      float th = 2 * kPi * float(s) / float(sides);
      // The two radii of a ring apply along fwd and side, so cross-sections can be oval, as for
      // the flattened chest.
      Float3 p = Add(c, Add(Scale(fwd, radii[std::size_t(r)][0] * std::cos(th)),
                            Scale(side, radii[std::size_t(r)][1] * std::sin(th))));
      ring.push_back(add(p, u0 + (u1 - u0) * float(s) / float(sides), v0 + (v1 - v0) * t));
    }
  }
  Float3 na = Normalize(axis);
  // The end vertices lie slightly beyond a and b, which closes the tube with a shallow cone and
  // keeps them off the plane of the ring.
  int capA = add(Sub(a, Scale(na, 0.2f)), (u0 + u1) / 2, v0);
  int capB = add(Add(b, Scale(na, 0.4f)), (u0 + u1) / 2, v1);
  // Wraps around the ring: with 8 sides, index 8 is vertex 0 again, which closes the tube without
  // a second set of seam vertices.
  auto at = [&](int r, int s) { return ring[std::size_t(r * sides + (s % sides))]; };
  // Ring order turns from fwd towards side, i.e. counter-clockwise about the
  // axis: faces wind outward when the axis points a -> b.
  for (int s = 0; s < sides; ++s) {
    // The two caps list their ring vertices in opposite order, because they face in opposite
    // directions. A tube has 2 * sides * rings triangles in total.
    mb.Triangle(capA, at(0, s + 1), at(0, s), material);
    for (int r = 0; r < rings - 1; ++r) {
      mb.Triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1), material);
      mb.Triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s), material);
    }
    mb.Triangle(capB, at(rings - 1, s), at(rings - 1, s + 1), material);
  }
}

Rig BuildBody(MeshBuilder& mb, const Proportions& p) {
  Rig rig;
  const float footZ = -22.5f;
  rig.joint[Pelvis] = {0, 0, -1.0f};
  rig.joint[Chest] = {0, 0, 2.0f};
  rig.joint[Head] = {0, 0, 14.0f};
  rig.joint[UpperArmL] = {0, p.shoulder, 12.0f};
  rig.joint[ForearmL] = {0.4f, p.shoulder + 0.5f, 5.0f};
  rig.joint[UpperArmR] = {0, -p.shoulder, 12.0f};
  rig.joint[ForearmR] = {0.4f, -p.shoulder - 0.5f, 5.0f};
  rig.joint[ThighL] = {0, p.hip, -2.0f};
  rig.joint[ShinL] = {0.3f, p.hip, -12.0f};
  rig.joint[FootL] = {0, p.hip, -20.8f};
  rig.joint[ThighR] = {0, -p.hip, -2.0f};
  rig.joint[ShinR] = {0.3f, -p.hip, -12.0f};
  rig.joint[FootR] = {0, -p.hip, -20.8f};
  const std::string skin = "body";
  // UV regions of the 256 x 256 skin: head, torso, pelvis, arms, legs, feet.
  Tube(mb, rig, Pelvis, {0, 0, -3.5f}, {0, 0, 1.5f},
       {{p.chestDepth * 0.8f, p.hip + 1.6f}, {p.chestDepth * 0.7f, p.waist}}, 8, 0.25f, 0.75f, 0.375f, 0.5f, skin);
  // The face ranges are read from the running count, so nothing else may be added between these
  // marks. The pelvis has 2 * 8 * 2 = 32 faces and the chest 2 * 8 * 4 = 64, which makes the chest
  // [32, 96) and the head [96, 160).
  rig.chestFaces[0] = mb.FaceCount();
  Tube(mb, rig, Chest, {0, 0, 2.2f}, {0, 0, 13.2f},
       {{p.chestDepth * 0.7f, p.waist}, {p.chestDepth, p.shoulder - 1.0f}, {p.chestDepth * 0.9f, p.shoulder - 0.4f},
        {p.chestDepth * 0.6f, p.shoulder - 1.8f}}, 8, 0.25f, 0.75f, 0.0f, 0.375f, skin);
  rig.chestFaces[1] = rig.headFaces[0] = mb.FaceCount();
  Tube(mb, rig, Head, {0, 0, 14.4f}, {0, 0, 21.6f},
       {{1.3f, 1.3f}, {p.headRadius, p.headRadius * 0.9f}, {p.headRadius * 1.05f, p.headRadius * 0.95f},
        {p.headRadius * 0.8f, p.headRadius * 0.75f}}, 8, 0.0f, 0.25f, 0.25f, 0.0f, skin);
  rig.headFaces[1] = mb.FaceCount();
  // Hair moves with the head bone but is added after the head's range is closed, so it does not
  // count among the head's faces.
  if (p.hair)
    Tube(mb, rig, Head, {-2.2f, 0, 19.0f}, {-3.0f, 0, 11.5f}, {{2.2f, 2.6f}, {1.4f, 1.8f}, {0.8f, 1.0f}}, 6,
         0.0f, 0.25f, 0.2f, 0.25f, skin);
  for (int s = 0; s < 2; ++s) {
    // The left side is +y and the right side -y; the same numbers build both.
    float y = s == 0 ? 1.0f : -1.0f;
    int upper = s == 0 ? UpperArmL : UpperArmR, fore = s == 0 ? ForearmL : ForearmR;
    int thigh = s == 0 ? ThighL : ThighR, shin = s == 0 ? ShinL : ShinR, foot = s == 0 ? FootL : FootR;
    Tube(mb, rig, upper, {0, y * (p.shoulder + 0.2f), 12.2f}, {0.4f, y * (p.shoulder + 0.5f), 5.3f},
         {{p.armRadius * 1.2f, p.armRadius * 1.2f}, {p.armRadius, p.armRadius}}, 6, 0.75f, 1.0f, 0.0f, 0.25f, skin);
    Tube(mb, rig, fore, {0.4f, y * (p.shoulder + 0.55f), 4.7f}, {0.6f, y * (p.shoulder + 0.6f), -2.4f},
         {{p.armRadius, p.armRadius}, {p.armRadius * 0.8f, p.armRadius * 0.7f}, {p.armRadius, p.armRadius * 0.6f}}, 6,
         0.75f, 1.0f, 0.25f, 0.5f, skin);
    Tube(mb, rig, thigh, {0, y * p.hip, -2.6f}, {0.3f, y * p.hip, -11.7f},
         {{p.legRadius * 1.3f, p.legRadius * 1.25f}, {p.legRadius, p.legRadius}}, 6, 0.0f, 0.5f, 0.5f, 0.75f, skin);
    Tube(mb, rig, shin, {0.3f, y * p.hip, -12.3f}, {0.0f, y * p.hip, -20.6f},
         {{p.legRadius, p.legRadius}, {p.legRadius * 0.85f, p.legRadius * 0.8f}, {p.legRadius * 0.7f, p.legRadius * 0.65f}},
         6, 0.0f, 0.5f, 0.75f, 1.0f, skin);
    Tube(mb, rig, foot, {-1.2f, y * p.hip, footZ + 0.9f}, {3.6f, y * p.hip, footZ + 0.8f},
         {{1.0f, 1.1f}, {1.1f, 1.2f}, {0.8f, 1.0f}}, 6, 0.5f, 0.75f, 0.5f, 0.75f, skin);
  }
  return rig;
}

// Poses the rig and returns the vertex positions in file coordinates.
std::vector<Float3> Apply(const Rig& rig, const Pose& pose) {
  Mat3 rot[kBones];
  Float3 at[kBones];  // posed joint positions
  for (int b = 0; b < kBones; ++b) {
    // Roll is applied before pitch, both about the bone's own joint.
    Mat3 local = Mat3::AboutY(pose.pitch[b]) * Mat3::AboutX(pose.roll[b]);
    if (kParent[b] < 0) {
      rot[b] = Mat3::AboutZ(pose.yaw) * local;
      // Only the root is lowered; the other joints follow because they are placed relative to
      // their parent.
      at[b] = Add(rig.joint[b], {0, 0, -pose.drop});
    } else {
      int pa = kParent[b];
      rot[b] = rot[pa] * local;
      // The rest offset from the parent's joint is turned by the parent's rotation, so a bent
      // thigh takes the shin and the foot along.
      at[b] = Add(at[pa], rot[pa] * Sub(rig.joint[b], rig.joint[pa]));
    }
  }
  std::vector<Float3> out(rig.rest.size());
  for (std::size_t i = 0; i < rig.rest.size(); ++i) {
    int b = rig.boneOf[i];
    // A vertex follows exactly one bone rigidly, with no blending at the joints.
    out[i] = Add(at[b], rot[b] * Sub(rig.rest[i], rig.joint[b]));
  }
  return out;
}

// The pose of animation `range` at phase t (0..1 over its frames).
Pose PoseFor(int range, float t) {
  Pose p;
  // One full turn over the range. MakeBody passes t below 1, so a cyclic range does not repeat its
  // first frame at the end.
  const float w = 2 * kPi * t;
  // Legs swing against each other, and an arm swings against the leg on its own side. The knee
  // term is cut off at zero, so a shin only bends back. With dir -1 the cycle runs the other way.
  auto gait = [&](float legSwing, float knee, float armSwing, float lean, float dir) {
    float s = std::sin(w) * dir;
    p.pitch[ThighL] = -legSwing * s;
    p.pitch[ThighR] = legSwing * s;
    p.pitch[ShinL] = knee * std::max(0.0f, std::sin(w + 1.2f * dir));
    p.pitch[ShinR] = knee * std::max(0.0f, -std::sin(w + 1.2f * dir));
    p.pitch[UpperArmL] = armSwing * s;
    p.pitch[UpperArmR] = -armSwing * s;
    p.pitch[ForearmL] = p.pitch[ForearmR] = -0.5f;
    p.pitch[Chest] = lean;
    p.drop = 0.6f * std::fabs(std::cos(w));
  };
  // Cutting the sine at zero moves one leg at a time: the left in the first half of the range, the
  // right in the second.
  auto sidestep = [&](float amount) {
    float s = std::sin(w);
    p.roll[ThighL] = -amount * std::max(0.0f, s);
    p.roll[ThighR] = amount * std::max(0.0f, -s);
    p.pitch[ForearmL] = p.pitch[ForearmR] = -0.6f;
  };
  // The angles of thigh, shin and foot add up to zero (-1.1 + 1.9 - 0.8), which keeps the sole
  // level. The chained += adds to the right side and copies the result to the left, so offsets for
  // single legs have to be applied after this call.
  auto crouch = [&]() {
    p.drop = 7.0f;
    p.pitch[ThighL] = p.pitch[ThighR] += -1.1f;
    p.pitch[ShinL] = p.pitch[ShinR] += 1.9f;
    p.pitch[FootL] = p.pitch[FootR] += -0.8f;
    p.pitch[Chest] += 0.35f;
    p.pitch[ForearmL] = p.pitch[ForearmR] = -0.9f;
  };
  // Assigns the arm angles instead of adding to them, so after crouch() it replaces the forearm
  // bend of -0.9 with -0.5.
  auto aim = [&]() {  // both arms forward as if holding a rifle
    p.pitch[UpperArmL] = p.pitch[UpperArmR] = -0.9f;
    p.pitch[ForearmL] = p.pitch[ForearmR] = -0.5f;
  };
  switch (range) {
    case 0: {  // getting up
      // Fades the crouch out as t grows: the drop goes from 7 at the first of 32 frames to 7/32 at
      // the last. The forearms are not in the list and stay bent.
      float k = 1 - t;
      crouch();
      p.drop *= k;
      for (int b : {ThighL, ThighR, ShinL, ShinR, FootL, FootR, Chest}) p.pitch[b] *= k;
      break;
    }
    case 1:  // standing, breathing
      p.pitch[Chest] = 0.03f * std::sin(w);
      p.pitch[ForearmL] = p.pitch[ForearmR] = -0.3f;
      break;
    // Half a sine wave goes out and comes back within the range, unlike the full cycle of w.
    case 2: aim(); p.pitch[Chest] = -0.15f * std::sin(kPi * t); break;       // fire
    case 3: gait(0.45f, 0.7f, 0.35f, 0.05f, 1); break;                        // walk
    case 4: sidestep(0.25f); p.yaw = -0.15f * std::sin(w); break;             // turn right
    case 5: sidestep(0.25f); p.yaw = 0.15f * std::sin(w); break;              // turn left
    case 6: gait(0.35f, 0.6f, 0.25f, -0.05f, -1); break;                      // walk back
    case 7: aim(); p.pitch[Head] = -0.3f * std::sin(kPi * t); break;          // look up
    case 8: gait(0.8f, 1.4f, 0.7f, 0.25f, 1); break;                          // run
    case 9: sidestep(0.35f); p.roll[Chest] = 0.05f; break;                    // step right
    case 10: sidestep(0.35f); p.roll[Chest] = -0.05f; break;                  // step left
    case 11: gait(0.55f, 1.0f, 0.4f, -0.1f, -1); break;                       // run back
    case 12: aim(); p.roll[Chest] = 0.2f * std::sin(w); break;                // dodge
    case 13: {  // hit: thrown back and down
      p.pitch[Chest] = -0.6f * t;
      p.pitch[Head] = -0.4f * t;
      // Squared, so the fall speeds up. This range does not return to its start: at its last frame
      // t is 31/32 and the drop about 11.3.
      p.drop = 12.0f * t * t;
      p.pitch[ThighL] = p.pitch[ThighR] = -0.8f * t;
      p.pitch[ShinL] = p.pitch[ShinR] = 1.2f * t;
      p.pitch[UpperArmL] = p.pitch[UpperArmR] = -1.8f * t;
      break;
    }
    case 14: crouch(); p.pitch[Chest] += 0.03f * std::sin(w); break;         // crouch still
    case 15: crouch(); aim(); break;                                           // crouch aim
    case 16: crouch(); p.pitch[ThighL] += 0.25f * std::sin(w); p.pitch[ThighR] -= 0.25f * std::sin(w); break;
    case 17: crouch(); p.roll[ThighL] = -0.2f * std::max(0.0f, std::sin(w)); break;
    case 18: crouch(); p.roll[ThighR] = 0.2f * std::max(0.0f, -std::sin(w)); break;
    case 19: crouch(); p.pitch[ThighL] -= 0.2f * std::sin(w); p.pitch[ThighR] += 0.2f * std::sin(w); break;
    case 20: aim(); p.pitch[Chest] = 0.1f; break;                              // flinch
    case 21: aim(); p.pitch[Chest] = -0.1f; break;
    case 22: p.roll[UpperArmR] = 2.4f; p.roll[ForearmR] = 0.6f * std::sin(2 * w); break;  // wave
    // The negative drop lifts the body, by 3 at the middle of the range.
    case 23: p.drop = -3.0f * std::sin(kPi * t); p.pitch[ShinL] = p.pitch[ShinR] = 0.8f * std::sin(kPi * t); break;
    default: break;
  }
  return p;
}

// First and last frame, both inclusive; the row number is the range PoseFor takes. The rows cover
// 0 to 269 without gaps, and kBodyFrames must be large enough for the last one.
constexpr int kRanges[24][2] = {{0, 31},    {32, 47},   {48, 57},   {58, 67},   {68, 79},   {80, 91},
                                {92, 101},  {102, 107}, {108, 113}, {114, 119}, {120, 125}, {126, 131},
                                {132, 137}, {138, 169}, {170, 185}, {186, 195}, {196, 205}, {206, 215},
                                {216, 225}, {226, 235}, {236, 239}, {240, 243}, {244, 259}, {260, 269}};

BodyModel MakeBody(const std::string& dir, const Proportions& prop, std::uint32_t colour, bool facesMinusY) {
  MeshBuilder mb;
  Rig rig = BuildBody(mb, prop);
  // A quarter turn that takes +x to -y. It is also stored as the body's facing.
  const float turn = facesMinusY ? -kPi / 2 : 0.0f;  // front toward file -y
  auto orient = [&](std::vector<Float3> v) {
    for (Float3& p : v) p = Mat3::AboutZ(turn) * p;
    return v;
  };
  BodyModel body;
  body.directory = dir;
  body.facing = turn;
  // The mesh takes the first standing pose, with slightly bent forearms, instead of the rig's rest
  // position. It is the same pose as frame 32.
  std::vector<Float3> restPose = orient(Apply(rig, PoseFor(1, 0)));
  // Replaces positions only; faces and texture coordinates stay, so count and order must match
  // what BuildBody added. This has to come before the object and the mesh copy are made.
  mb.MutableVertices() = restPose;
  body.scene.materials.push_back(Material("body", colour));
  body.scene.objects.push_back(mb.ToObject("body"));
  body.mesh = mb;
  // On the body's axis, which the turn keeps.
  body.inside = {{{0, 0, 7.0f}, rig.chestFaces[0], rig.chestFaces[1]},
                 {{0, 0, 18.0f}, rig.headFaces[0], rig.headFaces[1]}};
  body.frames.resize(kBodyFrames);
  for (const auto& r : kRanges) {
    int count = r[1] - r[0] + 1;
    for (int f = r[0]; f <= r[1]; ++f) {
      int range = int(&r - kRanges);
      // Divides by the frame count, not by the last index: for frames 108 to 113, t runs from 0 to
      // 5/6.
      std::vector<Float3> v = orient(Apply(rig, PoseFor(range, float(f - r[0]) / float(count))));
      auto& frame = body.frames[std::size_t(f)];
      for (const Float3& p : v) frame.push_back(ToEngine(p));
    }
  }
  return body;
}

}  // namespace

// File z becomes the engine's second coordinate, and x and y change sign: {1, 2, 3} becomes {-1,
// 3, -2}.
writers::Point3 ToEngine(const writers::Float3& p) { return {-p[0], p[2], -p[1]}; }

std::vector<BodyModel> MakeBodies() {
  const Proportions man{5.4f, 2.5f, 2.6f, 3.2f, 1.25f, 1.6f, 3.0f, false};
  const Proportions broad{5.9f, 2.6f, 2.9f, 3.6f, 1.4f, 1.75f, 3.1f, false};
  const Proportions woman{4.6f, 2.8f, 2.4f, 2.6f, 1.05f, 1.5f, 2.8f, true};
  const Proportions slim{4.4f, 2.6f, 2.3f, 2.5f, 1.0f, 1.4f, 2.75f, true};
  // White materials: the skin pictures give the colours at full strength.
  return {MakeBody("models/male1/", man, 0xFFFFFF, false), MakeBody("models/male2/", broad, 0xFFFFFF, false),
          MakeBody("models/female1/", woman, 0xFFFFFF, true), MakeBody("models/female2/", slim, 0xFFFFFF, false)};
}

}  // namespace mkdata

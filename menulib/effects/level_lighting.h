// Static sun light baked into the vertex colours of a loaded level, with the
// level's own shadows, and the division of large level meshes into small
// spatial pieces so the scene's culling can skip what the camera does not
// see. Both run once when a level is loaded, lighting first.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"

class Face;
class LightNode;
class MeshNode;
class Model3DS;
class SceneNode;
class SceneRoot;

// Shadow rays one lighting pass may cast; later vertices count as shadowed.
inline constexpr int kShadowTestLimit = 200000;
// Division: smallest face limit, the share of the largest extent an axis needs
// to be halved, and the share of faces left in full-size boxes that undoes a
// division.
inline constexpr int kMinDivisionFaces = 8;
inline constexpr float kSplitShare = 0.4f;
inline constexpr float kUndoShare = 0.45f;
inline constexpr float kBoundsTolerance = 0.05f;
inline constexpr int kMaxDivisionDepth = 16;

// A box of space: inside when minimum <= p < maximum on every axis, except
// that a maximum flagged closed on an axis (the mesh's own maximum) includes
// the points on it.
struct DivisionBox {
  DivisionBox() = default;  // zero box and radius, flags 3
  bool Contains(const Vec3& p) const;

  std::int32_t flags = 3;
  Vec3 minimum{0.0f, 0.0f, 0.0f};
  Vec3 maximum{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  bool closed[3] = {false, false, false};
};

// Bakes sun light into every mesh object of the level: ambient 0.1, the sun's
// diffuse term, and the sun colour where no level face lies between the
// vertex and the sun; each channel at most 1.0. The meshes' layer masks
// become 0 so no live light adds to the baked colours.
void ComputeLevelLighting(Model3DS* level, Vec3 sunPosition, Vec3 sunColour);

// 1 when the level's listed meshes block the way from point to the light, or
// when this pass already cast its kShadowTestLimit rays; else 0.
int ShadowRayTest(SceneRoot* scene, Vec3 lightPosition, Vec3 point);
// The counter ShadowRayTest counts against (ComputeLevelLighting zeroes it).
void ResetShadowTests();
int ShadowTestsMade();

// out = the sun's diffuse light at point with normal, each channel at most 1.
void SunDiffuse(Vec3* out, LightNode* sun, const Vec3* point, const Vec3* normal);

// Centres every mesh object of the level on its own origin (the node moves
// so the level stays put) and divides those with more than maxFaces faces
// (at least kMinDivisionFaces). A division that stands detaches its source;
// the pieces share the source faces' texture coordinates and materials, so
// the source must outlive them. Every piece made is appended to `pieces`
// (the caller deletes them, before the model); without a list they are kept
// nowhere and leak.
void DivideLevelPolygons(Model3DS* level, int maxFaces, std::vector<MeshNode*>* pieces);

// Divides one mesh node into up to eight pieces attached to parent, again
// while a piece is too big and the division helps. depth counts the levels
// of recursion (at most kMaxDivisionDepth).
void DivideNode(MeshNode* node, SceneNode* parent, int maxFaces, std::vector<MeshNode*>* pieces,
                int depth = 0);

// The mean of a face's corner positions.
Vec3 FaceCentroid(const Face& face);

// 1 when a / size and b / size differ by at most kBoundsTolerance on every axis.
int BoundsMatch(Vec3 a, Vec3 b, float size);

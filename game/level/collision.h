// The collision list: a flat list of the level's collidable scene nodes, built
// when the level loads, plus one extra entry per player slot that the frame
// fills with the players' meshes while pellets fly. SweepTest finds the
// nearest face a ray meets among those nodes, skipping nodes by name for
// player movement (mode 1) or pellets (mode 2). Also the two orientation
// helpers the game builds poses with.
#pragma once
#include <cstdint>

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"

class RayHit;
class SceneNode;
class SceneRoot;
struct Ray;

inline constexpr int kCollisionCapacity = 1024;
inline constexpr int kCollisionLevelNodes = 1016;  // level nodes kept at most
inline constexpr int kCollisionExtras = 8;         // one per player slot

// SweepTest modes.
inline constexpr int kSweepMovement = 1;  // players and bots moving
inline constexpr int kSweepPellet = 2;    // pellets in flight

struct CollisionList {
  SceneNode* nodes[kCollisionCapacity] = {};
  int count = 0;  // level nodes; the 8 extras follow them
};

// The process-wide list.
CollisionList& GetCollisionList();

// Rebuilds the list from a scene tree: the root, its children (unless its
// no-descend flag is set) and its siblings, depth first; cameras, mesh nodes
// and culled nodes are listed, the first 1016 of them. The extras are cleared.
void BuildCollisionList(SceneNode* root);
// Empties the list (the level it pointed into is gone).
void ClearCollisionList();

// Extra entry i (0 to 7) = node, or null; other i are ignored.
void SetCollisionExtra(int i, SceneNode* node);
void ClearCollisionExtra(int i);

// The nearest front face hit by the ray (origin ray->start, direction
// ray->direction) on the listed mesh nodes within reach + the node's radius
// of the origin, names filtered by mode (case-insensitive) and extraName
// (skipped in modes 1 and 2). 1 with result filled and ray->hit set to the
// world hit point; else 0 with result cleared. The hit distance is not
// limited: callers compare it with their own step. `ignored` is not read.
int SweepTest(RayHit* result, SceneRoot* ignored, Ray* ray, float reach, int mode,
              const char* extraName);

// Pose a expressed in the frame of b: rotation a x inverse(b), translation
// (a's - b's) turned by the inverse of b's rotation. Returns out.
Matrix4* RelativeMatrix(Matrix4* out, const Matrix4* a, const Matrix4* b);

// An orientation with row 2 = unit(target - eye), row 0 = unit(row 2 x up),
// row 1 = unit(row 2 x row 0), translation zero; degenerate input gives zero
// rows. Returns out.
Matrix4* LookAt(Matrix4* out, const Vec3* eye, const Vec3* target, const Vec3* up);

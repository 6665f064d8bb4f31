// A node of the scene graph: its links in the tree, name, flags, bounds and
// matrices. Everything the engine draws in 3D hangs in a tree of nodes under a
// SceneRoot (engine/scene/scene_root.h). LightNode records are handed to the
// renderer module by address, so the layout is pinned below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"
#include "engine/string.h"

class CameraNode;
class RenderDevice;
class SceneRoot;

// Node kinds (SceneNode::type).
enum SceneNodeType : std::int32_t {
  NODE_PLAIN = 0,     // grouping, never drawn
  NODE_ROOT = 1,      // SceneRoot
  NODE_CAMERA = 2,    // CameraNode
  NODE_LIGHT = 3,     // LightNode
  NODE_MESH = 4,      // MeshNode (also the sky box)
  NODE_UNCULLED = 5,  // drawn without culling (name tags)
  NODE_GUN = 6,       // listed apart and drawn by its owner (the first-person gun)
  NODE_CULLED = 7,    // drawn with culling like 2 and 4
};

// SceneNode::flags bits.
inline constexpr std::uint32_t kNodeHidden = 1u;     // never listed
inline constexpr std::uint32_t kNodeNoDescend = 2u;  // its children are not listed

// SceneNode::boundsFlags bits.
inline constexpr std::uint32_t kBoundsBounded = 2u;  // culled by distance and depth

// SceneNode::drawMode values.
inline constexpr std::int32_t kDrawNone = 0;
inline constexpr std::int32_t kDrawOutline = 1;
inline constexpr std::int32_t kDrawSolid = 2;  // solid and lit

class SceneNode {
 public:
  SceneNode();
  // Detaches the node; its children are not deleted but orphaned: each
  // becomes the top of its own subtree, with no parent, siblings or root.
  virtual ~SceneNode();
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  // Recomputes the node's bounds; the base has none (0).
  virtual std::int32_t UpdateBounds();
  // Draws the node; the base draws nothing (0).
  virtual std::int32_t Render(RenderDevice* device, CameraNode* camera);

  // Makes the node the parent's first child (detaching it first), and gives
  // it and its subtree the parent's root. 0 for a null parent, the node
  // itself or one of its descendants (which would make a loop); else 1.
  std::int32_t AttachTo(SceneNode* parent);
  // Unhooks the node from its parent and siblings; it and its subtree lose
  // their root. 0 when the node has no parent.
  std::int32_t Detach();

  void SetTarget(SceneNode* node) { target = node; }
  // Turns rows 0 to 2 of the local matrix so that Z points from the node's
  // world position at point, with X = Z x up and Y = Z x X; a zero Z or X
  // becomes (1, 0, 0). The translation row is kept.
  void LookAt(const Vec3& point, const Vec3& up);
  // LookAt the target's world position with up (0, -1, 0).
  void LookAtNode(const SceneNode* target);

  Vec3 WorldPosition() const { return Vec3(world.m[12], world.m[13], world.m[14]); }
  Vec3 ViewDirection() const { return Vec3(world.m[8], world.m[9], world.m[10]); }

  std::int32_t type = NODE_PLAIN;
  std::uint32_t flags = 0;
  SceneRoot* root = nullptr;  // the root of the tree the node hangs in
  SceneNode* next = nullptr;  // next sibling
  SceneNode* prev = nullptr;  // previous sibling
  SceneNode* parent = nullptr;
  SceneNode* child = nullptr;   // first child
  SceneNode* target = nullptr;  // the node it aims at, or null
  String name;
  SceneNode* listLink = nullptr;  // next node in the root's render, light or gun list
  std::uint32_t layerMask = 0xFFFFFFFFu;  // a light lights a mesh node sharing a bit
  std::int32_t drawMode = kDrawSolid;
  std::uint32_t debugMask = 0;  // ANDed with the root's debug mask
  std::uint32_t boundsFlags = 3;
  Vec3 boundsMin{0.0f, 0.0f, 0.0f};
  Vec3 boundsMax{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;  // bounding-sphere radius
  Vec3 position{0.0f, 0.0f, 0.0f};  // relative to the parent
  Vec3 pivot{0.0f, 0.0f, 0.0f};
  Matrix4 local;  // rotation rows set by aiming, animation or the owner
  Matrix4 world;  // world position = row 3, view direction = row 2
  Matrix4 third;  // not used by the engine
  std::int32_t spare = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(SceneNode, type) == 8);
static_assert(offsetof(SceneNode, root) == 16);
static_assert(offsetof(SceneNode, name) == 64);
static_assert(offsetof(SceneNode, listLink) == 72);
static_assert(offsetof(SceneNode, layerMask) == 80);
static_assert(offsetof(SceneNode, boundsFlags) == 92);
static_assert(offsetof(SceneNode, boundsMin) == 96);
static_assert(offsetof(SceneNode, radius) == 120);
static_assert(offsetof(SceneNode, position) == 124);
static_assert(offsetof(SceneNode, local) == 148);
static_assert(offsetof(SceneNode, world) == 212);
static_assert(offsetof(SceneNode, third) == 276);
static_assert(sizeof(SceneNode) == 344);
#pragma GCC diagnostic pop

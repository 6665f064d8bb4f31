/*
 * Keeps the links of the scene tree consistent and aims nodes at points. Siblings form a doubly
 * linked list headed by the parent's child pointer, and each attach or detach also rewrites the
 * root pointer through the whole moved subtree. Aiming reads world matrices but writes only the
 * local one, so its result shows after the next matrix computation.
 */
#include "engine/scene/scene_node.h"

#include <cmath>

namespace {
void SetSubtreeRoot(SceneNode* top, SceneRoot* root) {
  top->root = root;
  for (SceneNode* c = top->child; c != nullptr; c = c->next) SetSubtreeRoot(c, root);
}
}  // namespace

SceneNode::SceneNode() {
  local.SetIdentity();
  world.SetIdentity();
  third.SetIdentity();
}

SceneNode::~SceneNode() {
  Detach();
  for (SceneNode* c = child; c != nullptr;) {
    // Saved first, because the next line clears c->next.
    SceneNode* following = c->next;
    c->parent = c->next = c->prev = nullptr;
    SetSubtreeRoot(c, nullptr);
    c = following;
  }
  child = nullptr;
}

std::int32_t SceneNode::UpdateBounds() { return 0; }

std::int32_t SceneNode::Render(RenderDevice*, CameraNode*) { return 0; }

std::int32_t SceneNode::AttachTo(SceneNode* newParent) {
  if (newParent == nullptr) return 0;
  for (const SceneNode* n = newParent; n != nullptr; n = n->parent)
    if (n == this) return 0;
  // Must come before newParent->child is read: if this node is already that first child, next
  // would otherwise point at the node itself.
  Detach();
  parent = newParent;
  next = newParent->child;
  prev = nullptr;
  if (next != nullptr) next->prev = this;
  newParent->child = this;
  SetSubtreeRoot(this, newParent->root);
  return 1;
}

std::int32_t SceneNode::Detach() {
  if (parent == nullptr) return 0;
  SetSubtreeRoot(this, nullptr);
  if (parent->child == this) parent->child = next;
  if (prev != nullptr) prev->next = next;
  if (next != nullptr) next->prev = prev;
  next = prev = parent = nullptr;
  return 1;
}

void SceneNode::LookAt(const Vec3& point, const Vec3& up) {
  Vec3 z = point - WorldPosition();
  if (Length(z) == 0.0f) z = Vec3(1.0f, 0.0f, 0.0f);
  z.Normalize();
  Vec3 x;
  Cross(x, z, up);
  // Reached when up is parallel to the aim, for example when looking straight along it.
  if (Length(x) == 0.0f) x = Vec3(1.0f, 0.0f, 0.0f);
  x.Normalize();
  Vec3 y;
  Cross(y, z, x);
  y.Normalize();
  const Vec3 rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    local.m[r * 4 + 0] = rows[r].x;
    local.m[r * 4 + 1] = rows[r].y;
    local.m[r * 4 + 2] = rows[r].z;
  }
}

void SceneNode::LookAtNode(const SceneNode* aim) {
  if (aim != nullptr) LookAt(aim->WorldPosition(), Vec3(0.0f, -1.0f, 0.0f));
}

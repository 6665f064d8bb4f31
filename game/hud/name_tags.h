// Name tags: every player's roster name rendered in software into one shared
// 256 x 256 texture, a 32-pixel band per slot, and drawn as a screen-facing
// quad 30 units above the player's mesh by a scene object attached to it.
#pragma once
#include <cstdint>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/scene_node.h"

class Font;
class Material;
class RenderDevice;
class Texture;

inline constexpr int kNameTagSlots = 8;
inline constexpr int kNameTagSide = 256;
inline constexpr int kNameTagBand = 32;  // rows per slot

// The quad of one tag: material, offset above its node, screen axes, depth
// pull, half size in pixels at scale 1 and the corners' texture coordinates.
class NameTagSprite {
 public:
  // Alone: blend (4, 5), half size (1, 1), coordinates (0, 0) and (1, 1).
  explicit NameTagSprite(Texture* texture);
  ~NameTagSprite();
  NameTagSprite(const NameTagSprite&) = delete;
  NameTagSprite& operator=(const NameTagSprite&) = delete;

  // One quad (Begin, four vertices, null) around the screen point, its
  // half size times scale; depths pulled towards the eye by depthBias. The
  // material is the caller's to set. 0 without a device.
  int Draw(RenderDevice* device, const Vec3* screenPoint, float scale);

  Material* material;
  Vec3 offset{0.0f, 30.0f, 0.0f};
  Vec2 axisA{1.0f, 0.0f};
  Vec2 axisB{0.0f, 1.0f};
  float depthBias = -0.3f;
  Vec2 halfSize{1.0f, 1.0f};
  Vec2 corner1{0.0f, 0.0f};
  Vec2 corner2{1.0f, 1.0f};
};

// The scene object of a tag: type 5 (never culled), lit by nothing.
class NameTagObject : public SceneNode {
 public:
  explicit NameTagObject(NameTagSprite* sprite);
  // Projects the sprite's offset and draws the tag in 2D when it lies
  // between the eye and the camera's far distance. 0 without device or camera.
  std::int32_t Render(RenderDevice* device, CameraNode* camera) override;

  NameTagSprite* sprite;  // not owned
};

class NameTags {
 public:
  // The "NameTag" texture (format 17, cleared), eight sprites on its bands
  // (blend (4, 1), two-sided, unlit, half size 55 x 6.875) and their objects.
  NameTags();
  ~NameTags();
  NameTags(const NameTags&) = delete;
  NameTags& operator=(const NameTags&) = delete;

  // Once: uploads the texture and keeps the device.
  void Upload(RenderDevice* device);
  // Writes the text, centred, into the slot's band (clipped to it), tinted
  // by the colour when given; the device is told the pixels changed. Nothing
  // without text or font or for a slot outside 0 to 7.
  void SetTag(int slot, const char* text, Font* font, const Vec3* colour);
  // The slot's scene object, null outside 0 to 7.
  NameTagObject* TagObject(int slot);

  Texture* texture = nullptr;
  NameTagSprite* sprites[kNameTagSlots] = {};
  NameTagObject* objects[kNameTagSlots] = {};
  std::uint8_t uploaded = 0;
  RenderDevice* device = nullptr;
};

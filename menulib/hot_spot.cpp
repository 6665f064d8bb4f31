/*
 * Turns an icon's screen point into a button. Once the icon's Render has stored its rectangle,
 * GrowHotSpotRect widens it in place, and TestHotSpot compares it with the pointer, draws the
 * highlight and reports the mouse button. The order matters: ungrown, the rectangle has no area,
 * and growing it twice in a frame widens it twice.
 */
#include "menulib/hot_spot.h"

#include <cmath>

#include "engine/material.h"
#include "engine/math/render_vertex.h"
#include "engine/render_device.h"
#include "menulib/hot_spot_rect.h"
#include "menulib/icon3d.h"
#include "platform/mouse.h"

namespace {

constexpr float kScreenLeft = 1.0f, kScreenTop = 1.0f;
constexpr float kScreenRight = 639.0f, kScreenBottom = 479.0f;
constexpr float kHighlightDepth = 0.5f;

}  // namespace

// The offsets are added as they are, so widening takes negative dTop and dLeft: (10, 240) grown by
// -32, -32, 32, 32 gives left -22, raised to 1, top 208, right 42 and bottom 272.
void GrowHotSpotRect(HotSpotRect& rect, float dTop, float dLeft, float dBottom, float dRight) {
  if (rect.IsUnplaced()) return;
  rect.left += dLeft;
  rect.top += dTop;
  if (rect.top < kScreenTop) rect.top = kScreenTop;
  if (rect.left < kScreenLeft) rect.left = kScreenLeft;
  rect.right += dRight;
  rect.bottom += dBottom;
  if (rect.bottom > kScreenBottom) rect.bottom = kScreenBottom;
  if (rect.right > kScreenRight) rect.right = kScreenRight;
}

void GrowHotSpotRect(Icon3D* icon, float dTop, float dLeft, float dBottom, float dRight) {
  if (icon != nullptr) GrowHotSpotRect(icon->hotSpot, dTop, dLeft, dBottom, dRight);
}

Material& HotSpotHighlight() {
  static Material highlight;
  return highlight;
}

int TestHotSpot(RenderDevice* device, Mouse* mouse, const HotSpotRect& rect, float t) {
  if (device == nullptr || mouse == nullptr) return 0;
  const float x = float(Mouse::X()), y = float(Mouse::Y());
  if (!(rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom)) return 0;

  // Swings between 0.2 and 0.6.
  const float pulse = std::sin(t * 0.16f) * 0.2f + 0.4f;
  Material& m = HotSpotHighlight();
  m.texture = nullptr;
  m.texture2 = nullptr;
  m.alpha = pulse;
  m.SetShading(kShadingSmooth);
  m.SetTransparency(1);
  m.flags |= kMaterialTwoSided;
  m.colour[0] = 0.6f, m.colour[1] = 0.6f, m.colour[2] = 1.0f;
  m.colour2[0] = m.colour2[1] = m.colour2[2] = 1.0f;
  // Adds the highlight to what is already drawn, so the picture beneath shows through.
  m.SetBlend(kBlendSrcAlpha, kBlendOne);
  device->SetMaterial(&m);

  device->SetRenderState(kStateScreenSpace, 0);
  device->Begin(kPrimQuad);
  const float corners[4][2] = {
      {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
  for (const auto& corner : corners) {
    RenderVertex v{};
    v.position = Vec3(corner[0], corner[1], kHighlightDepth);
    v.r = v.g = 0.7f * pulse;
    v.b = pulse;
    v.a = pulse;
    device->Vertex(&v);
  }
  device->Vertex(nullptr);
  device->SetRenderState(kStateScreenSpace, 1);
  // This is the button's state, not a new press: holding it gives 1 on every frame, so a caller
  // that wants one action per click must remember the last state.
  return (Mouse::Buttons() & kMouseLeft) != 0 ? 1 : 0;
}

int TestHotSpot(RenderDevice* device, Mouse* mouse, Icon3D* icon, float t) {
  if (icon == nullptr) return 0;
  return TestHotSpot(device, mouse, icon->hotSpot, t);
}

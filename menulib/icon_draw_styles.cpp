/*
 * Poses an icon for the time t and then renders it. The named drawers pick a style, DrawIconStyled
 * looks up its row, and DrawIcon writes wobble, turn and anchor into the icon before Render, which
 * reads them to place the mesh. SetItemWobble and SetItemAnchor work on plain floats, so they do
 * not depend on Icon3D.
 */
#include "menulib/icon_draw_styles.h"

#include <cmath>
#include <cstddef>

#include "engine/math/matrix4.h"
#include "engine/scene/mesh_node.h"
#include "menulib/icon3d.h"
#include "menulib/text_line.h"

namespace {

enum class Turn { kSpin, kRock, kTumble };

// One row per style: how it turns the icon and how it pulses its size.
struct IconStyle {
  Turn turn;
  float rockOffset;  // kRock: added to sin(speed t) x 0.7
  float pulseAmplitude;  // kTumble: pulse = sin(a x 1.32556) x amplitude + base
  float pulseBase;
};

constexpr float kRockSwing = 0.7f;
constexpr float kTumbleX = 0.727755f;
constexpr float kTumbleZ = 0.847776f;
constexpr float kPulseRate = 1.32556f;

// Indexed by IconDrawStyle.
constexpr IconStyle kIconStyles[] = {
    {Turn::kSpin, 0.0f, 0.0f, 0.0f},    // spinning
    {Turn::kRock, 0.2f, 0.0f, 0.0f},    // rocking
    {Turn::kRock, -0.2f, 0.0f, 0.0f},   // rocking mirrored
    {Turn::kTumble, 0.0f, 0.5f, 1.3f},  // tumbling
    {Turn::kTumble, 0.0f, 0.1f, 1.0f},  // tumbling calm
};
// Catches a missing or extra row, but not rows in the wrong order: those must follow the enum by
// hand.
static_assert(sizeof(kIconStyles) / sizeof(kIconStyles[0]) == kIconDrawStyleCount);

// The angle is the total for time t, not a step added to the last one, so a skipped frame does not
// disturb the motion.
void Orient(const IconStyle& style, float speed, float t, Icon3D* icon) {
  const float a = speed * t;
  switch (style.turn) {
    case Turn::kSpin:
      icon->SetSpin(a);
      break;
    case Turn::kRock:
      icon->SetSpin(std::sin(a) * kRockSwing + style.rockOffset);
      break;
    case Turn::kTumble:
      // This case writes the node's matrix itself instead of going through SetSpin, so it needs
      // its own readiness test. The other styles leave pulse alone, so an icon changed over from
      // tumbling keeps its last value.
      if (icon->notReady != 0) break;
      if (MeshNode* node = icon->GetMeshObject()) {
        EulerMatrix(node->local, kTumbleX * a, a, kTumbleZ * a);
        icon->pulse = std::sin(a * kPulseRate) * style.pulseAmplitude + style.pulseBase;
      }
      break;
  }
}

void DrawIcon(const IconStyle& style, RenderDevice* device, std::int32_t wobble, float speed,
              const TextLine* line, float t, Icon3D* icon) {
  if (icon == nullptr) return;
  SetItemWobble(&icon->wobbleX, &icon->wobbleY, wobble, t);
  // At speed 0 the icon keeps its present orientation and pulse.
  if (speed != 0.0f) Orient(style, speed, t, icon);
  SetItemAnchor(&icon->anchorX, &icon->anchorY, icon->leaveFactor, wobble, line, t);
  icon->Render(device);
}

}  // namespace

// Each axis moves up to 16 pixels either way; the unequal rates keep the two from staying in step.
void SetItemWobble(float* wobbleX, float* wobbleY, std::int32_t wobble, float t) {
  if (wobble == 0) {
    *wobbleX = 0.0f;
    *wobbleY = 0.0f;
  } else {
    *wobbleX = 16.0f * std::sin(0.0051f * t);
    *wobbleY = 16.0f * std::sin(0.0058f * t);
  }
}

// A leave factor of exactly 1 means that no exit is under way; the anchor then cancels out of the
// position and only scales the wobble. During an exit the item is drawn to the line's centre, or,
// without a line, to the last anchor set, which stays fixed from then on.
void SetItemAnchor(float* anchorX, float* anchorY, float leaveFactor, std::int32_t wobble,
                   const TextLine* line, float t) {
  if (leaveFactor == 1.0f) {
    if (wobble != 0) {
      *anchorX = 320.0f;
      *anchorY = 240.0f;
    } else {
      *anchorX = 320.0f + 128.0f * std::sin(0.0035f * t);
      *anchorY = 240.0f + 128.0f * std::sin(0.0031f * t);
    }
  } else if (line != nullptr) {
    *anchorX = line->centreX;
    *anchorY = line->centreY;
  }
}

void DrawIconStyled(IconDrawStyle style, RenderDevice* device, std::int32_t wobble, float speed,
                    const TextLine* line, float t, Icon3D* icon) {
  // The cast turns a negative style into a huge index, so one comparison rejects values on both
  // sides of the table.
  const auto row = static_cast<std::size_t>(style);
  if (row >= kIconDrawStyleCount) return;
  DrawIcon(kIconStyles[row], device, wobble, speed, line, t, icon);
}

void DrawSpinningIcon(RenderDevice* device, std::int32_t wobble, float speed, const TextLine* line,
                      float t, Icon3D* icon) {
  DrawIconStyled(IconDrawStyle::kSpinning, device, wobble, speed, line, t, icon);
}

// The angle swings from -0.5 to 0.9 (0.7 either side of 0.2).
void DrawRockingIcon(RenderDevice* device, std::int32_t wobble, float speed, const TextLine* line,
                     float t, Icon3D* icon) {
  DrawIconStyled(IconDrawStyle::kRocking, device, wobble, speed, line, t, icon);
}

// The angle swings from -0.9 to 0.5.
void DrawRockingIconMirrored(RenderDevice* device, std::int32_t wobble, float speed,
                             const TextLine* line, float t, Icon3D* icon) {
  DrawIconStyled(IconDrawStyle::kRockingMirrored, device, wobble, speed, line, t, icon);
}

// The size pulses between 0.8 and 1.8 times its normal value.
void DrawTumblingIcon(RenderDevice* device, std::int32_t wobble, float speed, const TextLine* line,
                      float t, Icon3D* icon) {
  DrawIconStyled(IconDrawStyle::kTumbling, device, wobble, speed, line, t, icon);
}

// Same turning as DrawTumblingIcon, but the size pulses only between 0.9 and 1.1 times.
void DrawTumblingIconCalm(RenderDevice* device, std::int32_t wobble, float speed,
                          const TextLine* line, float t, Icon3D* icon) {
  DrawIconStyled(IconDrawStyle::kTumblingCalm, device, wobble, speed, line, t, icon);
}

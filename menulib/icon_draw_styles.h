// The five ways a screen places an icon each frame. Each sets the icon's
// wobble, turns it (only when speed is not 0), sets its anchor and calls
// Icon3D::Render. t is the screen's animation clock; line is the text line
// whose centre the icon follows while it leaves (the anchor stays when null).
#pragma once
#include <cstddef>
#include <cstdint>

class Icon3D;
class RenderDevice;
class TextLine;

// The draw styles, for screens that list their icons as data.
enum class IconDrawStyle : std::int32_t {
  kSpinning,
  kRocking,
  kRockingMirrored,
  kTumbling,
  kTumblingCalm,
};
inline constexpr std::size_t kIconDrawStyleCount = 5;

// Places the icon with the style (the functions below call it).
void DrawIconStyled(IconDrawStyle style, RenderDevice* device, std::int32_t wobble, float speed,
                    const TextLine* line, float t, Icon3D* icon);

// Turning by speed x t.
void DrawSpinningIcon(RenderDevice* device, std::int32_t wobble, float speed, const TextLine* line,
                      float t, Icon3D* icon);
// Rocking: angle sin(speed x t) x 0.7 + 0.2.
void DrawRockingIcon(RenderDevice* device, std::int32_t wobble, float speed, const TextLine* line,
                     float t, Icon3D* icon);
// Rocking the other way: sin(speed x t) x 0.7 - 0.2.
void DrawRockingIconMirrored(RenderDevice* device, std::int32_t wobble, float speed,
                             const TextLine* line, float t, Icon3D* icon);
// Tumbling about all three axes with a strong size pulse.
void DrawTumblingIcon(RenderDevice* device, std::int32_t wobble, float speed, const TextLine* line,
                      float t, Icon3D* icon);
// Tumbling with a slight size pulse.
void DrawTumblingIconCalm(RenderDevice* device, std::int32_t wobble, float speed,
                          const TextLine* line, float t, Icon3D* icon);

// The wobble of icons and pictures: 0 without wobble, else 16 x
// (sin(0.0051 t), sin(0.0058 t)).
void SetItemWobble(float* wobbleX, float* wobbleY, std::int32_t wobble, float t);
// The anchor while shown (leave factor exactly 1): (320, 240) with wobble,
// else (320 + 128 sin(0.0035 t), 240 + 128 sin(0.0031 t)); while leaving,
// the line's centre (unchanged without a line).
void SetItemAnchor(float* anchorX, float* anchorY, float leaveFactor, std::int32_t wobble,
                   const TextLine* line, float t);

// The hot-spot test through which icons become buttons: each frame a screen
// widens the rectangle that the icon's Render stored and tests the pointer
// against it.
#pragma once

class Icon3D;
class Material;
class Mouse;
class RenderDevice;
struct HotSpotRect;

// Widens the icon's hot-spot rectangle for this frame, clamped to left and top
// 1, right 639, bottom 479. Nothing for a null icon or an unplaced one
// (-1, -1, -1, -1), which stays unplaced: a click during a fly-in chooses
// nothing.
void GrowHotSpotRect(Icon3D* icon, float dTop, float dLeft, float dBottom, float dRight);
void GrowHotSpotRect(HotSpotRect& rect, float dTop, float dLeft, float dBottom, float dRight);

// 1 when the left mouse button is down while the pointer is inside the icon's
// hot spot (edges included), else 0; while inside it draws the pulsing
// highlight over the rectangle. 0 for a null device, mouse or icon.
int TestHotSpot(RenderDevice* device, Mouse* mouse, Icon3D* icon, float t);
int TestHotSpot(RenderDevice* device, Mouse* mouse, const HotSpotRect& rect, float t);

// The highlight's material: one for the process, made on first use.
Material& HotSpotHighlight();

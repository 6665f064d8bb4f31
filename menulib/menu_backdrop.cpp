/*
 * Draws both menu layers with one routine fed by two constant tables of sine waves. DrawBackdrop
 * evaluates the waves at t, fills in the corner colours, seam offsets and rectangle, and passes
 * them to the picture. All motion follows from t, so the same clock value gives the same layout.
 */
#include "menulib/menu_backdrop.h"

#include <cmath>

#include "engine/render_device.h"
#include "menulib/tiled_picture.h"

namespace {

// base + amplitude x sin(rate x t + phase).
struct Wave {
  float base, amplitude, rate, phase;
  float At(float t) const { return base + amplitude * std::sin(rate * t + phase); }
};

// One screen-wide draw: the corner depth, the colour waves of the top-right
// and bottom-left corners with their weights, the seam drift and the
// rectangle's breathing edges.
struct Backdrop {
  float depth;
  Wave topRight[3];
  float topRightWeight;
  Wave bottomLeft[3];
  float bottomLeftWeight;
  Wave seamX, seamY;
  Wave edges[4];  // left, top, right, bottom
};

// The edges swing from -20 to 0 at the left and top, 640 to 660 at the right and 480 to 500 at the
// bottom, so no gap opens at the screen's border.
constexpr Backdrop kBackground{
    2000.0f,
    {{0.7f, 0.3f, 0.019f, 0}, {0.6f, 0.4f, 0.017f, 0}, {0.6f, 0.4f, 0.01f, 0}},
    0.5f,
    {{0.7f, 0.3f, 0.018f, 0}, {0.6f, 0.4f, 0.011f, 0}, {0.6f, 0.4f, 0.018f, 0}},
    0.2f,
    {0, 32, 0.0051f, 0},
    {0, 32, 0.0058f, 0},
    {{-10, 10, 0.0014f, 0}, {-10, 10, 0.0017f, 0}, {650, 10, 0.0013f, 0}, {490, 10, 0.0017f, 0}},
};

// The phase of 5 sets the overlay apart from the background: at t = 0 its seams sit near -30.7,
// the background's at 0.
constexpr Backdrop kOverlay{
    0.8f,
    {{0.7f, 0.3f, 0.011f, 5}, {0.6f, 0.4f, 0.016f, 0}, {0.6f, 0.4f, 0.011f, 0}},
    0.5f,
    {{0.7f, 0.3f, 0.013f, 5}, {0.6f, 0.4f, 0.012f, 0}, {0.6f, 0.4f, 0.013f, 0}},
    0.2f,
    {0, 32, 0.0048f, 5},
    {0, 32, 0.0061f, 5},
    {{-15, 10, 0.0011f, 5}, {-15, 10, 0.0013f, 5}, {655, 10, 0.0012f, 5}, {495, 10, 0.0016f, 5}},
};

// With weight 0.5, a wave of 0.7 and 0.3 gives 0.2 to 0.5; a detail fade of 0 gives black.
Vec3 Colour(const Wave (&waves)[3], float weight, float t) {
  return Vec3(waves[0].At(t), waves[1].At(t), waves[2].At(t)) * weight;
}

void DrawBackdrop(const Backdrop& b, RenderDevice* device, TiledPicture* picture, float baseFade,
                  float detailFade, float t) {
  if (device == nullptr || picture == nullptr) return;
  device->SetRenderState(kStateScreenSpace, 0);
  TiledCorners corners;
  for (int i = 0; i < 4; ++i) {
    corners.depth[i] = b.depth;
    corners.alpha[i] = 1.0f;
  }
  corners.colour[0] = Vec3(baseFade, baseFade, baseFade);
  corners.colour[1] = Colour(b.topRight, b.topRightWeight * detailFade, t);
  corners.colour[2] = Colour(b.bottomLeft, b.bottomLeftWeight * detailFade, t);
  corners.colour[3] = Vec3(0, 0, 0);
  picture->seamWobbleX = b.seamX.At(t);
  picture->seamWobbleY = b.seamY.At(t);
  const float rect[4] = {b.edges[0].At(t), b.edges[1].At(t), b.edges[2].At(t), b.edges[3].At(t)};
  picture->Draw(device, rect, &corners);
  // Flushed before the state changes back, so that the picture is drawn in screen space.
  device->FramePhase(kFrameFlush);
  device->SetRenderState(kStateScreenSpace, 1);
}

}  // namespace

void DrawMenuBackground(RenderDevice* device, TiledPicture* picture, float baseFade,
                        float detailFade, float t) {
  DrawBackdrop(kBackground, device, picture, baseFade, detailFade, t);
}

void DrawMenuOverlay(RenderDevice* device, TiledPicture* picture, float baseFade,
                     float detailFade, float t) {
  DrawBackdrop(kOverlay, device, picture, baseFade, detailFade, t);
}

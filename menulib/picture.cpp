/*
 * Turns an image into a texture and material and draws them as a rotating sprite that flies in and
 * out. Placement and timing come from the FlightPath base: Place gives the current point and size,
 * and StepExitClock advances the exit. Build clears notReady only when both texture and material
 * exist, and Upload and Draw test that flag.
 */
#include "menulib/picture.h"

#include <cmath>

#include "engine/material.h"
#include "engine/math/render_vertex.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/picture_material.h"
#include "platform/image.h"

namespace {
constexpr float kPictureDepth = 3.0f;
constexpr float kPictureStartSize = 0.1f;
constexpr Vec3 kPicturePathStart{-100.0f, 280.0f, 0.1f};
}  // namespace

Picture::Picture(const char* file) {
  Image image(file);
  Build(&image);
}

Picture::Picture(Image* image) { Build(image); }

Picture::~Picture() {
  delete texture;
  delete material;
}

void Picture::Build(Image* image) {
  SetSpin(0.0f);
  if (image == nullptr || image->valid == 0 || image->Failed() || image->pixels == nullptr) return;
  Texture* made = Texture::FromImage(image, "whatever", image->format, kTexBilinear);
  if (made == nullptr || made->valid == 0 || made->Failed()) {
    delete made;
    return;
  }
  texture = made;
  material = NewPictureMaterial(texture, kBlendSrcAlpha, kBlendInvSrcAlpha);
  // The texture is already stored in the member, so the destructor frees it although the picture
  // stays not ready.
  if (material == nullptr) return;
  notReady = 0;
}

void Picture::Upload(RenderDevice* device) {
  if (notReady == 0 && texture != nullptr) texture->Upload(device);
}

void Picture::Release(RenderDevice* device) {
  if (device == nullptr || device->textureManager == nullptr || texture == nullptr) return;
  device->textureManager->Release(texture);
}

void Picture::SetSpin(float angle) {
  m00 = -std::cos(angle);
  m01 = -std::sin(angle);
  m10 = -std::sin(angle);
  m11 = std::cos(angle);
}

void Picture::StartPath(std::int32_t delayMs, const Vec3* from, const Vec3* to) {
  FlightPath::StartPath(delayMs, from, to);
}

void Picture::StartClock(std::int32_t, std::int32_t delayMs) { FlightPath::StartClock(delayMs); }

void Picture::Draw(RenderDevice* device) {
  // Cleared first, so a picture that is not drawn this frame keeps no clickable area from an
  // earlier one.
  hotSpot = kHotSpotUnplaced;
  Placement at;
  if (notReady == 0 && device != nullptr && Place(1.0f, &at)) {
    device->SetRenderState(kStateScreenSpace, 0);
    const float w = static_cast<float>(texture->width) * at.size;
    const float h = static_cast<float>(texture->height) * at.size;
    const float cx = at.x + w * 0.5f, cy = at.y + h * 0.5f;
    // Half the diagonal serves as half the side of a square: a 30 x 40 picture gets radius 25 and,
    // unturned, corners 25 left, right, above and below the centre.
    const float radius = std::hypot(w, h) * 0.5f;
    const float a = radius * m00, b = radius * m01, c = radius * m10, d = radius * m11;
    // At angle 0, a is -radius, d is radius, b and c are 0, which gives top-left, top-right,
    // bottom-right, bottom-left, matching us and vs.
    const float dx[4] = {a - c, -(a + c), c - a, a + c};
    const float dy[4] = {b - d, -(b + d), d - b, b + d};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i].position = Vec3(cx + dx[i], cy + dy[i], kPictureDepth);
      v[i].normal = Vec3(0, 0, 0);
      v[i].r = v[i].g = v[i].b = v[i].a = 1.0f;
      v[i].uv0 = Vec2(us[i], vs[i]);
      v[i].uv1 = v[i].uv0;
    }
    device->SetMaterial(material);
    device->DrawPolygon(v, 4);
    hotSpot = HotSpotRect{v[0].position.x, v[0].position.y, v[2].position.x, v[2].position.y};
    device->SetRenderState(kStateScreenSpace, 1);
  }
  // Outside the test above, so the exit clock also runs in frames where nothing is drawn.
  StepExitClock();
}

void StartPictureMove(std::int32_t delayMs, float endSize, Picture* picture, std::int32_t x,
                      std::int32_t y) {
  if (picture == nullptr) return;
  picture->StartMove(delayMs, kPictureStartSize, endSize, kPicturePathStart, x, y);
}

void DrawPictureButton(RenderDevice* device, std::int32_t wobble, float speed,
                       const TextLine* line, float t, Picture* picture) {
  if (picture == nullptr) return;
  // Wobble, rotation and anchor are set before Draw, which uses them. With speed 0 the last
  // rotation stays; speed 0.01 at t = 70 gives 0.7 radians.
  SetItemWobble(&picture->wobbleX, &picture->wobbleY, wobble, t);
  if (speed != 0.0f) picture->SetSpin(speed * t);
  SetItemAnchor(&picture->anchorX, &picture->anchorY, picture->leaveFactor, wobble, line, t);
  picture->Draw(device);
}

/*
 * Loads a 32-frame sprite and draws one frame of it per call as a tinted quad at the mouse
 * position. The constructor clears notReady only once each texture and the material exist; Upload
 * can set it again, and Draw does nothing while it is set. The frame is picked from the timer, so
 * the animation keeps its speed at any frame rate. One material serves all the frames.
 */
#include "menulib/mouse_pointer.h"

#include <memory>

#include "engine/material.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "engine/timer.h"
#include "platform/image.h"
#include "platform/mouse.h"

namespace {

constexpr float kPointerDepth = 0.8f;

// Sprite shading from white at the tip to dark brown at the far corner, in
// the order top-left, top-right, bottom-right, bottom-left.
constexpr float kCornerColours[4][3] = {
    {1.0f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.4f}, {0.4f, 0.3f, 0.2f}, {1.0f, 0.8f, 0.4f}};
constexpr float kCornerUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

// The # operator keeps the argument's spelling, so POINTER_FRAME(01) ends in "point001.tga". The
// leading zero must therefore be written, and 08 and 09 are fine because they never become octal
// numbers.
#define POINTER_FRAME(n) "menu.dat/menu/pointer/point0" #n ".tga"
const char PointerFrameNames[kPointerFrames][kPointerFrameNameSize] = {
    POINTER_FRAME(01), POINTER_FRAME(02), POINTER_FRAME(03), POINTER_FRAME(04),
    POINTER_FRAME(05), POINTER_FRAME(06), POINTER_FRAME(07), POINTER_FRAME(08),
    POINTER_FRAME(09), POINTER_FRAME(10), POINTER_FRAME(11), POINTER_FRAME(12),
    POINTER_FRAME(13), POINTER_FRAME(14), POINTER_FRAME(15), POINTER_FRAME(16),
    POINTER_FRAME(17), POINTER_FRAME(18), POINTER_FRAME(19), POINTER_FRAME(20),
    POINTER_FRAME(21), POINTER_FRAME(22), POINTER_FRAME(23), POINTER_FRAME(24),
    POINTER_FRAME(25), POINTER_FRAME(26), POINTER_FRAME(27), POINTER_FRAME(28),
    POINTER_FRAME(29), POINTER_FRAME(30), POINTER_FRAME(31), POINTER_FRAME(32)};
#undef POINTER_FRAME

MousePointer::MousePointer() {
  for (int i = 0; i < kPointerFrames; ++i) {
    const auto image = std::make_unique<Image>(PointerFrameNames[i]);
    // Leaving here keeps notReady at 1 and material null; the frames loaded so far stay in the
    // array for the destructor.
    if (!image->IsOk() || image->valid == 0) return;
    Texture* frame = Texture::FromImage(image.get(), "whatever", image->format, 0);
    if (frame->Failed() || frame->valid == 0) {
      delete frame;
      return;
    }
    frames[i] = frame;
  }
  material = new Material;
  material->SetShading(kShadingSmooth);
  material->SetTransparency(0);
  material->flags |= kMaterialTwoSided;
  material->texture = frames[0];
  for (int c = 0; c < 3; ++c) material->colour[c] = material->colour2[c] = 1.0f;
  material->alpha = 1.0f;
  material->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  notReady = 0;
}

MousePointer::~MousePointer() {
  for (Texture*& frame : frames) {
    delete frame;
    frame = nullptr;
  }
  delete material;
}

void MousePointer::Upload(RenderDevice* device) {
  if (notReady != 0) return;
  for (Texture* frame : frames) {
    if (frame == nullptr) {
      notReady = 1;
      continue;
    }
    if (frame->Upload(device) == 0) {
      notReady = 1;
      return;
    }
  }
}

void MousePointer::Release(RenderDevice* device) {
  if (device == nullptr || device->textureManager == nullptr) return;
  for (Texture* frame : frames)
    if (frame != nullptr) device->textureManager->Release(frame);
}

void MousePointer::Draw(RenderDevice* device) {
  if (device == nullptr || notReady != 0) return;
  if (mouse != nullptr) {
    x = float(Mouse::X());
    y = float(Mouse::Y());
  }
  if (frames[currentFrame] == nullptr) return;
  // Each frame lasts 32 ms and a full turn 1024 ms: at 1000 ms the index is 31, at 1024 ms it is
  // back to 0.
  currentFrame = int((TimerMs() / kPointerFrameMs) % kPointerFrames);
  Texture* frame = frames[currentFrame];
  if (frame == nullptr) return;
  device->SetRenderState(kStateScreenSpace, 0);
  const float w = float(frame->width) * scale, h = float(frame->height) * scale;
  // Same corner order as kCornerColours and kCornerUv, so one index i serves all three.
  const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  RenderVertex quad[4] = {};
  for (int i = 0; i < 4; ++i) {
    quad[i].position = Vec3(corners[i][0], corners[i][1], kPointerDepth);
    quad[i].r = kCornerColours[i][0];
    quad[i].g = kCornerColours[i][1];
    quad[i].b = kCornerColours[i][2];
    quad[i].a = 1.0f;
    quad[i].uv0 = Vec2(kCornerUv[i][0], kCornerUv[i][1]);
  }
  // The shared material still holds the texture of the last draw, so it is switched before
  // SetMaterial.
  material->texture = frame;
  device->SetMaterial(material);
  device->DrawPolygon(quad, 4);
  // Pairs with the 0 set above; the early returns all come before that call.
  device->SetRenderState(kStateScreenSpace, 1);
}

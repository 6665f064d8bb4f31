/*
 * Keeps the last presented frame available for grabbing, by one of three ways that StartWith picks
 * from the surface. The owner calls BeforePresent and AfterPresent around each present; the first
 * does work only when copying, the second only with the framebuffer pair. Read then fetches the
 * picture by the chosen way and delivers it as BGR with the top row first.
 */
#include "renderer/gl/frame_keeper.h"

#include <cstring>

#include "renderer/gl/gl_api.h"

namespace glr {

namespace {

// The probe colour for the front buffer: nearly black, so the one frame it
// shows is not seen, but unlike an empty buffer.
constexpr std::uint8_t kProbe[3] = {3, 2, 1};

// Alignment 1 keeps rows tightly packed: at width 639 a row is 1917 bytes, but alignment 4 would
// make GL step 1920 and write past the end of the buffer.
void ReadBgrTopDown(int width, int height, std::vector<std::uint8_t>& bgr) {
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> bottomUp(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, bottomUp.data());
  bgr.resize(bottomUp.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(bgr.data() + row * y, bottomUp.data() + row * (height - 1 - y), row);
}

}  // namespace

void FrameKeeper::StartWith(int width, int height, void (*present)(void*), void* arg) {
  // Has to come before the size is stored, because Release ends by zeroing it.
  Release();
  width_ = width;
  height_ = height;
  GLboolean doubled = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
  if (!doubled && MakePair()) {
    way_ = Way::kFramePair;
  } else if (doubled && FrontReadable(present, arg)) {
    way_ = Way::kFront;
  } else {
    way_ = Way::kCopy;
  }
}

bool FrameKeeper::MakePair() {
  GlApi& gl = Gl();
  if (!gl.HasFramebuffers() || width_ <= 0 || height_ <= 0) return false;
  gl.GenFramebuffers(2, fbo_);
  gl.GenRenderbuffers(2, colour_);
  gl.GenRenderbuffers(1, &depth_);
  // One depth buffer serves both framebuffers, since only one is drawn into at a time; depth
  // values therefore carry over from one frame to the next unless cleared.
  gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  bool complete = true;
  for (int i = 0; i < 2; ++i) {
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_[i]);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_[i]);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete = complete && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // New renderbuffers have undefined contents.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
  drawing_ = 0;
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
  if (!complete) {
    Release();
    return false;
  }
  return true;
}

bool FrameKeeper::FrontReadable(void (*present)(void*), void* arg) {
  // kProbe is in BGR order while glClearColor takes red first, so red is 1/255, green 2/255 and
  // blue 3/255; a readable front buffer gives back the bytes 3, 2, 1.
  glClearColor(kProbe[2] / 255.0f, kProbe[1] / 255.0f, kProbe[0] / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  present(arg);
  // The present has to be carried out before the front buffer is read.
  glFinish();
  std::uint8_t px[3] = {0, 0, 0};
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1, 1, GL_BGR, GL_UNSIGNED_BYTE, px);
  glReadBuffer(GL_BACK);
  return std::memcmp(px, kProbe, 3) == 0;
}

void FrameKeeper::BeforePresent() {
  if (way_ != Way::kCopy || width_ <= 0 || height_ <= 0) return;
  // Four bytes a pixel in the surface's own order: a straight copy of each
  // row, where three bytes or a texture cost the driver a conversion.
  keptBgra_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  // Read before the present because a swap leaves the back buffer undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, keptBgra_.data());
  kept_ = true;
}

void FrameKeeper::AfterPresent() {
  if (way_ != Way::kFramePair) return;
  // With framebuffer 0 just presented, drawing moves to 1 and Read takes 0 until the next present.
  drawing_ ^= 1;
  Gl().BindFramebuffer(GL_FRAMEBUFFER, fbo_[drawing_]);
}

bool FrameKeeper::Read(std::vector<std::uint8_t>& bgr, int& width, int& height) const {
  switch (way_) {
    case Way::kNone:
      return false;
    case Way::kFramePair:
      Gl().BindFramebuffer(GL_FRAMEBUFFER, fbo_[drawing_ ^ 1]);
      ReadBgrTopDown(width_, height_, bgr);
      // Drawing must go on in its own framebuffer, not in the one just read.
      Gl().BindFramebuffer(GL_FRAMEBUFFER, fbo_[drawing_]);
      break;
    case Way::kFront:
      glReadBuffer(GL_FRONT);
      ReadBgrTopDown(width_, height_, bgr);
      glReadBuffer(GL_BACK);
      break;
    case Way::kCopy: {
      if (!kept_) return false;
      const std::size_t w = static_cast<std::size_t>(width_);
      bgr.resize(w * 3 * height_);
      for (int y = 0; y < height_; ++y) {
        // Kept rows run bottom up: at height 480, output row 0 comes from kept row 479. The fourth
        // byte of each pixel is dropped.
        const std::uint8_t* in = keptBgra_.data() + w * 4 * (height_ - 1 - y);
        std::uint8_t* out = bgr.data() + w * 3 * y;
        for (std::size_t x = 0; x < w; ++x, in += 4, out += 3) {
          out[0] = in[0];
          out[1] = in[1];
          out[2] = in[2];
        }
      }
      break;
    }
  }
  width = width_;
  height = height_;
  return true;
}

// Makes no GL call when nothing is held, so StartWith can call it on a fresh object.
void FrameKeeper::Release() {
  if (fbo_[0] || fbo_[1]) {
    Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    Gl().DeleteFramebuffers(2, fbo_);
  }
  if (colour_[0] || colour_[1]) Gl().DeleteRenderbuffers(2, colour_);
  if (depth_) Gl().DeleteRenderbuffers(1, &depth_);
  Abandon();
}

// Makes no GL calls: the names mean nothing once their context is gone, and in a new context they
// could belong to other objects.
void FrameKeeper::Abandon() {
  way_ = Way::kNone;
  keptBgra_.clear();
  keptBgra_.shrink_to_fit();
  fbo_[0] = fbo_[1] = colour_[0] = colour_[1] = depth_ = 0;
  drawing_ = 0;
  width_ = height_ = 0;
  kept_ = false;
}

}  // namespace glr

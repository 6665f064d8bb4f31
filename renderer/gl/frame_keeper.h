// Gives GrabFrame(3) exactly the last presented frame without reading the
// picture back on every frame. Which way depends on the surface:
// - single-buffered (headless EGL pbuffer): frames are drawn into two
//   framebuffer objects in turn, like a flipping double buffer; the one
//   presented last stays untouched until the next present and is read when
//   a grab asks for it;
// - double-buffered with a readable front buffer: the front buffer is read;
// - otherwise (the front buffer reads back empty): the back buffer is read
//   into memory just before each present, in the layout the driver copies
//   fastest (BGRA rows, bottom row first), and turned into BGR on a grab.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace glr {

class FrameKeeper {
 public:
  enum class Way { kNone, kFramePair, kFront, kCopy };

  // Picks the way for the current context's surface and prepares it; may
  // present one nearly black frame (present) to probe the front buffer.
  // Leaves the framebuffer to draw into bound.
  template <typename PresentFn>
  void Start(int width, int height, PresentFn present) {
    StartWith(width, height, [](void* p) { (*static_cast<PresentFn*>(p))(); }, &present);
  }
  // Call just before and just after presenting a frame.
  void BeforePresent();
  void AfterPresent();
  // The last presented frame as BGR bytes, top row first; false when none.
  bool Read(std::vector<std::uint8_t>& bgr, int& width, int& height) const;
  // Deletes the GL objects (needs the context current).
  void Release();
  // Forgets the GL objects of a context that is gone.
  void Abandon();
  Way Current() const { return way_; }

 private:
  void StartWith(int width, int height, void (*present)(void*), void* arg);
  bool MakePair();
  bool FrontReadable(void (*present)(void*), void* arg);

  Way way_ = Way::kNone;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> keptBgra_;  // kCopy: the last presented frame
  GLuint fbo_[2] = {0, 0}, colour_[2] = {0, 0}, depth_ = 0;  // kFramePair
  int drawing_ = 0;  // kFramePair: the framebuffer being drawn into
  bool kept_ = false;  // kCopy: keptBgra_ holds a frame
};

}  // namespace glr

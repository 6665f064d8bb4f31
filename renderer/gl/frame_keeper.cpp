#include "renderer/gl/frame_keeper.h"

#include <cstring>

namespace glr {

void FrameKeeper::Keep(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glReadBuffer(GL_BACK);
  if (width != width_ || height != height_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, width, height, 0);
    width_ = width;
    height_ = height;
  } else {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  }
}

bool FrameKeeper::Read(std::vector<std::uint8_t>& bgr, int& width, int& height) const {
  if (!texture_) return false;
  const std::size_t row = static_cast<std::size_t>(width_) * 3;
  std::vector<std::uint8_t> bottomUp(row * height_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, bottomUp.data());
  bgr.resize(bottomUp.size());
  for (int y = 0; y < height_; ++y)
    std::memcpy(bgr.data() + row * y, bottomUp.data() + row * (height_ - 1 - y), row);
  width = width_;
  height = height_;
  return true;
}

void FrameKeeper::Release() {
  if (texture_) glDeleteTextures(1, &texture_);
  Abandon();
}

}  // namespace glr

// Keeps a copy of the last presented frame on the GPU so that a grab made
// between frames (the screenshot key is read before the next frame begins)
// returns exactly what the player saw.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace glr {

class FrameKeeper {
 public:
  // Copies the back buffer (width x height) just before it is presented.
  void Keep(int width, int height);
  // The kept frame as BGR bytes, top row first; false when no frame was kept.
  bool Read(std::vector<std::uint8_t>& bgr, int& width, int& height) const;
  // Deletes the copy (needs the context current).
  void Release();
  void Abandon() {
    texture_ = 0;
    width_ = height_ = 0;
  }

 private:
  GLuint texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace glr

// The program's SDL window with its OpenGL 2.1 compatibility context.
// Headless (SDL_VIDEODRIVER=offscreen) SDL makes the context through EGL.
#pragma once

#include <string>

struct SDL_Window;

namespace glr {

class GlWindow {
 public:
  GlWindow() = default;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  ~GlWindow() { Close(); }

  // Opens a width x height window titled title (UTF-8), makes its context
  // current and asks for vsync. False, with Error() set, when either fails.
  bool Open(int width, int height, const char* title);
  // Destroys context and window; safe to call when closed.
  void Close();
  bool IsOpen() const { return context_ != nullptr; }
  // Shows the back buffer.
  void Present();

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string error_;
};

// True when an OpenGL 2.1 context can be made here (probes with a hidden
// window, then tears it down). Cached after the first call.
bool CanMakeContext();

}  // namespace glr

#include "renderer/gl/gl_window.h"

#include <SDL2/SDL.h>

#include "renderer/gl/gl_api.h"

namespace glr {

namespace {

// SDL's video subsystem and its GL library are started once and left loaded:
// unloading them with the last window leaves the driver's allocations behind
// unreachable, and reloading costs time on every open.
bool StartVideo() {
  static const bool started =
      SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  return started;
}

void RequestAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

bool GlWindow::Open(int width, int height, const char* title) {
  Close();
  error_.clear();
  if (!StartVideo()) {
    error_ = SDL_GetError();
    return false;
  }
  RequestAttributes();
  window_ = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_OPENGL);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0 || !Gl().Load()) {
    error_ = SDL_GetError();
    Close();
    return false;
  }
  // Adaptive vsync first, then plain vsync; none is fine too.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  width_ = width;
  height_ = height;
  return true;
}

void GlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  width_ = height_ = 0;
}

void GlWindow::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

bool CanMakeContext() {
  static const bool usable = [] {
    if (!StartVideo()) return false;
    RequestAttributes();
    bool ok = false;
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (w) {
      SDL_GLContext c = SDL_GL_CreateContext(w);
      if (c) {
        ok = true;
        SDL_GL_DeleteContext(c);
      }
      SDL_DestroyWindow(w);
    }
    return ok;
  }();
  return usable;
}

}  // namespace glr

/*
 * Fills one shared table with OpenGL functions that are looked up at run time through SDL. Load
 * has to run with a context current before anything is called through Gl(); features that are
 * optional are then tested with HasFramebuffers and HasBuffers.
 */
#include "renderer/gl/gl_api.h"

#include <SDL2/SDL.h>

#include <type_traits>

namespace glr {

bool GlApi::Load() {
  ActiveTexture = reinterpret_cast<TextureUnitFn>(SDL_GL_GetProcAddress("glActiveTexture"));
  ClientActiveTexture =
      reinterpret_cast<TextureUnitFn>(SDL_GL_GetProcAddress("glClientActiveTexture"));
  FogCoordPointer = reinterpret_cast<FogCoordPointerFn>(SDL_GL_GetProcAddress("glFogCoordPointer"));
  // Takes the function pointer type from the member passed in, so the cast always matches its
  // declaration.
  const auto fetch = [](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
  };
  fetch(GenFramebuffers, "glGenFramebuffers");
  fetch(DeleteFramebuffers, "glDeleteFramebuffers");
  fetch(GenRenderbuffers, "glGenRenderbuffers");
  fetch(DeleteRenderbuffers, "glDeleteRenderbuffers");
  fetch(BindFramebuffer, "glBindFramebuffer");
  fetch(BindRenderbuffer, "glBindRenderbuffer");
  fetch(RenderbufferStorage, "glRenderbufferStorage");
  fetch(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
  fetch(CheckFramebufferStatus, "glCheckFramebufferStatus");
  fetch(GenBuffers, "glGenBuffers");
  fetch(DeleteBuffers, "glDeleteBuffers");
  fetch(BindBuffer, "glBindBuffer");
  fetch(BufferData, "glBufferData");
  fetch(BufferSubData, "glBufferSubData");
  fetch(DrawRangeElements, "glDrawRangeElements");
  fetch(MultiDrawArrays, "glMultiDrawArrays");
  // Only these three decide the result. Framebuffer and buffer functions may be null after a
  // successful Load, so callers have to ask for them first.
  return ActiveTexture && ClientActiveTexture && FogCoordPointer;
}

bool GlApi::HasFramebuffers() const {
  return GenFramebuffers && DeleteFramebuffers && GenRenderbuffers && DeleteRenderbuffers &&
         BindFramebuffer && BindRenderbuffer && RenderbufferStorage && FramebufferRenderbuffer &&
         CheckFramebufferStatus;
}

bool GlApi::HasBuffers() const {
  return GenBuffers && DeleteBuffers && BindBuffer && BufferData && BufferSubData && DrawRangeElements &&
         MultiDrawArrays;
}

// Its pointers are null until Load, and a later Load overwrites them for all users.
GlApi& Gl() {
  static GlApi api;
  return api;
}

}  // namespace glr

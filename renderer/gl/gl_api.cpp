#include "renderer/gl/gl_api.h"

#include <SDL2/SDL.h>

namespace glr {

bool GlApi::Load() {
  ActiveTexture = reinterpret_cast<TextureUnitFn>(SDL_GL_GetProcAddress("glActiveTexture"));
  ClientActiveTexture =
      reinterpret_cast<TextureUnitFn>(SDL_GL_GetProcAddress("glClientActiveTexture"));
  FogCoordPointer = reinterpret_cast<FogCoordPointerFn>(SDL_GL_GetProcAddress("glFogCoordPointer"));
  return ActiveTexture && ClientActiveTexture && FogCoordPointer;
}

GlApi& Gl() {
  static GlApi api;
  return api;
}

}  // namespace glr

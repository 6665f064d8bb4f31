// OpenGL 2.1 entry points the module uses beyond OpenGL 1.1, fetched from
// the current context once it exists.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace glr {

struct GlApi {
  using TextureUnitFn = void(APIENTRY*)(GLenum unit);
  using FogCoordPointerFn = void(APIENTRY*)(GLenum type, GLsizei stride, const void* pointer);

  TextureUnitFn ActiveTexture = nullptr;
  TextureUnitFn ClientActiveTexture = nullptr;
  FogCoordPointerFn FogCoordPointer = nullptr;

  // Looks the entry points up in the current context; false if one is missing.
  bool Load();
};

// The entry points of the current context (loaded by the window on open).
GlApi& Gl();

}  // namespace glr

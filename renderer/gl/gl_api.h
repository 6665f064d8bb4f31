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

  // Framebuffer objects (optional: null when the context has none).
  using GenDeleteFn = void(APIENTRY*)(GLsizei n, GLuint* names);
  using BindFn = void(APIENTRY*)(GLenum target, GLuint name);
  using StorageFn = void(APIENTRY*)(GLenum target, GLenum format, GLsizei w, GLsizei h);
  using AttachFn = void(APIENTRY*)(GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb);
  using StatusFn = GLenum(APIENTRY*)(GLenum target);
  GenDeleteFn GenFramebuffers = nullptr, DeleteFramebuffers = nullptr;
  GenDeleteFn GenRenderbuffers = nullptr, DeleteRenderbuffers = nullptr;
  BindFn BindFramebuffer = nullptr, BindRenderbuffer = nullptr;
  StorageFn RenderbufferStorage = nullptr;
  AttachFn FramebufferRenderbuffer = nullptr;
  StatusFn CheckFramebufferStatus = nullptr;
  bool HasFramebuffers() const;

  // Looks the entry points up in the current context; false if one is missing.
  bool Load();
};

// The entry points of the current context (loaded by the window on open).
GlApi& Gl();

}  // namespace glr

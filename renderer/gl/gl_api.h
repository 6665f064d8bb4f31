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

  // Buffer objects (OpenGL 1.5) and the draws the buffered meshes use.
  using GenBuffersFn = void(APIENTRY*)(GLsizei n, GLuint* names);
  using DeleteBuffersFn = void(APIENTRY*)(GLsizei n, const GLuint* names);
  using BufferDataFn = void(APIENTRY*)(GLenum target, GLsizeiptr size, const void* data,
                                       GLenum usage);
  using BufferSubDataFn = void(APIENTRY*)(GLenum target, GLintptr offset, GLsizeiptr size,
                                          const void* data);
  BufferSubDataFn BufferSubData = nullptr;
  using DrawRangeFn = void(APIENTRY*)(GLenum mode, GLuint start, GLuint end, GLsizei count,
                                      GLenum type, const void* indices);
  GenBuffersFn GenBuffers = nullptr;
  DeleteBuffersFn DeleteBuffers = nullptr;
  BindFn BindBuffer = nullptr;
  BufferDataFn BufferData = nullptr;
  DrawRangeFn DrawRangeElements = nullptr;
  using MultiDrawFn = void(APIENTRY*)(GLenum mode, const GLint* firsts, const GLsizei* counts,
                                      GLsizei drawCount);
  MultiDrawFn MultiDrawArrays = nullptr;
  bool HasBuffers() const;

  // Looks the entry points up in the current context; false if one is missing.
  bool Load();
};

// The entry points of the current context (loaded by the window on open).
GlApi& Gl();

}  // namespace glr

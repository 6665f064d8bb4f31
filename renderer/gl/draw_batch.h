// Geometry on its way to OpenGL: vertices already in clip space with their
// colour, two texture coordinate pairs and view depth (the fog coordinate),
// grouped by draw state; and index lists over vertex buffers drawn through
// loaded matrices. Translucent faces wait in DeferredFaces until the device
// flushes them back to front.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glr {

struct GpuVertex {
  float x, y, z, w;
  float r, g, b, a;
  float u0, v0, u1, v1;
  float fog;
};

struct DrawState {
  GLuint tex0 = 0, tex1 = 0;                // tex1 modulates over tex0 with the second coordinates
  std::uint8_t blendSrc = 1, blendDst = 0;  // the module's blend codes 0..7
  bool depthTest = true, depthWrite = true;
  bool fog = false;
  float fogStart = 0.0f, fogEnd = 1.0f;
  float fogColour[3] = {0, 0, 0};
  int viewport[4] = {0, 0, 640, 480};  // x, y (top-down), width, height
  GLenum primitive = GL_TRIANGLES;     // GL_TRIANGLES or GL_LINES

  bool operator==(const DrawState& o) const;
};

// One vertex of a buffer: object-space position, colour, two coordinate pairs.
struct BufferVertex {
  float x, y, z;
  float r, g, b, a;
  float u0, v0, u1, v1;
};

// Triangles from a buffer of BufferVertex, drawn through the object-to-camera
// and camera-to-clip matrices (OpenGL layout); the fog coordinate is the
// view depth. Either an index list, or (spans > 0) runs of consecutive
// vertices, three to a triangle.
struct BufferedDraw {
  GLuint buffer = 0;
  const float* objectToEye = nullptr;
  const float* clip = nullptr;
  const GLuint* indices = nullptr;
  GLsizei count = 0;
  GLuint minIndex = 0, maxIndex = 0;  // the range the indices lie in
  const GLint* firsts = nullptr;
  const GLsizei* counts = nullptr;
  GLsizei spans = 0;
};

// The GL factor of a blend code; codes outside 0..7 read as one.
GLenum BlendFactor(int code);

class Batcher {
 public:
  // Drops queued vertices and forgets the applied GL state (new context).
  void Reset(int windowHeight);
  // Forgets the applied GL state but keeps queued vertices.
  void Invalidate() { haveApplied_ = false; }
  void Add(const DrawState& state, const GpuVertex* v, std::size_t count);
  void Flush();
  // Draws after everything queued (d.count 0 draws nothing). The draw is
  // kept (with copies of its lists and matrices) and reaches GL on the next
  // Add, Flush, Draw or SubmitPending, so the caller can do other work
  // before it is submitted; whatever it reads in GL (buffer ranges,
  // textures) must stay as it is until then.
  void Draw(const DrawState& state, const BufferedDraw& d);
  // Submits the kept buffered draw, if any.
  void SubmitPending();
  // Polygons sent to GL since the counter was last read (for benchmarks).
  std::size_t Pending() const { return vertices_.size(); }

 private:
  void Apply(const DrawState& s);
  // Identity matrices, no buffer and the fog coordinate array (clip-space
  // vertices), or the given matrices, buffer and fog from the view depth.
  void UseClipSpace();
  void UseMatrices(const float* objectToEye, const float* clip, GLuint buffer);
  void FogSource(GLenum source);
  // Points the vertex arrays at the bound buffer's BufferVertex layout.
  void PointAtBuffer(bool tex1);

  // Submits d in state s now.
  void DrawNow(const DrawState& s, const BufferedDraw& d);

  std::vector<GpuVertex> vertices_;
  // The kept buffered draw and the copies it points at.
  bool havePending_ = false;
  DrawState pendingState_;
  BufferedDraw pending_;
  float pendingObjectToEye_[16] = {}, pendingClip_[16] = {};
  std::vector<GLuint> pendingIndices_;
  std::vector<GLint> pendingFirsts_;
  std::vector<GLsizei> pendingCounts_;
  DrawState current_;
  DrawState applied_;
  bool haveApplied_ = false;
  // What the matrices, buffer binding and fog source hold; reset with the
  // applied state.
  bool matricesKnown_ = false, clipSpace_ = false;
  float objectToEye_[16] = {}, clip_[16] = {};
  GLuint buffer_ = 0;
  GLenum fogSource_ = 0;
  // The buffer the vertex arrays point into (0: client memory or unknown),
  // and whether the second coordinates are among them.
  GLuint pointed_ = 0;
  bool pointedTex1_ = false;
  int windowHeight_ = 480;
};

class DeferredFaces {
 public:
  // One face (a triangle list of count vertices) with its mean view depth.
  void Add(const DrawState& state, const GpuVertex* v, std::size_t count, float depth);
  // Sends every waiting face to the batcher, farthest first (ties keep
  // submission order), then empties the list.
  void Flush(Batcher& out);
  std::size_t Size() const { return faces_.size(); }

 private:
  struct Face {
    float depth;
    std::uint32_t state;
    std::uint32_t first, count;
  };
  std::vector<Face> faces_;
  std::vector<DrawState> states_;
  std::vector<GpuVertex> vertices_;
};

}  // namespace glr

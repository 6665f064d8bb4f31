// Geometry on its way to OpenGL: vertices already in clip space with their
// colour, two texture coordinate pairs and view depth (the fog coordinate),
// grouped by draw state. Translucent faces wait in DeferredFaces until the
// device flushes them back to front.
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
  // Polygons sent to GL since the counter was last read (for benchmarks).
  std::size_t Pending() const { return vertices_.size(); }

 private:
  void Apply(const DrawState& s);

  std::vector<GpuVertex> vertices_;
  DrawState current_;
  DrawState applied_;
  bool haveApplied_ = false;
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

#pragma once

// Writes 3DS model files: the chunk subset the engine's reader understands.
// Coordinates are the file's own (z up); the reader converts them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/byte_writer.h"

namespace writers {

using Float3 = std::array<float, 3>;

struct Material3ds {
  std::string name;
  std::array<std::uint8_t, 3> diffuse{200, 200, 200};
  // The diffuse colour's inner chunk: 0x0011 or 0x0012 write `diffuse` as
  // bytes, 0x0010 or 0x0013 write `diffuseFloats`, any other id three bytes.
  std::uint16_t diffuseChunk = 0x0011;
  std::array<float, 3> diffuseFloats{0.8f, 0.8f, 0.8f};
  std::uint16_t shading = 3;              // 1 flat, anything else smooth
  std::uint16_t transparencyPercent = 0;  // 0 writes no chunk (nor does a 0 float)
  // The transparency's inner chunk: 0x0030 writes transparencyPercent as a
  // u16, 0x0031 writes transparencyFloat, any other id a u16.
  std::uint16_t transparencyChunk = 0x0030;
  float transparencyFloat = 0.0f;
  bool additive = false;
  bool twoSided = false;
  std::string textureMap;  // file names; empty writes no map chunk
  std::string secondMap;
  std::string opacityMap;
};

struct Face3ds {
  std::uint16_t a, b, c;
  std::uint16_t flags = 0;
};

struct MaterialGroup3ds {
  std::string material;
  std::vector<std::uint16_t> faces;
};

struct Object3ds {
  std::string name;
  std::vector<Float3> vertices;
  std::vector<std::array<float, 2>> mapping;  // empty writes no chunk
  std::vector<Face3ds> faces;
  std::vector<MaterialGroup3ds> groups;
  bool writeMatrix = true;
  // Axis rows X, Y, Z then the origin.
  std::array<float, 12> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

struct Light3ds {
  std::string name;
  Float3 position{0, 0, 0};
  Float3 color{1, 1, 1};
  bool writeRanges = false;
  float innerRange = 100, outerRange = 300;
  bool writeIntensity = false;
  float intensity = 1;
};

struct Camera3ds {
  std::string name;
  Float3 position{0, 0, 0};
  Float3 target{0, 1, 0};
  float bank = 0;
  float lens = 50;
  bool writeRanges = false;
  float nearRange = 1, farRange = 1000;
};

// Key parameters; each nonzero one sets its flag bit and is written.
struct KeyParams3ds {
  float tension = 0, continuity = 0, bias = 0, easeTo = 0, easeFrom = 0;
};

struct PositionKey3ds {
  std::uint32_t frame;
  Float3 value;
  KeyParams3ds params{};
};

struct RotationKey3ds {
  std::uint32_t frame;
  float angle;  // radians, relative to the previous key
  Float3 axis;
  KeyParams3ds params{};
};

struct ScalarKey3ds {
  std::uint32_t frame;
  float value;  // degrees
  KeyParams3ds params{};
};

// One keyframer node. The kind picks the track chunk that holds it.
struct Node3ds {
  enum class Kind { Object, Dummy, Camera, Target, Light };
  Kind kind = Kind::Object;
  std::string name;          // object it animates ("$$$DUMMY" for dummies)
  std::string instanceName;  // dummies only
  std::uint16_t id = 0;
  std::uint16_t parent = 0xFFFF;
  bool writePivot = false;
  Float3 pivot{0, 0, 0};
  std::vector<PositionKey3ds> position;
  std::vector<RotationKey3ds> rotation;
  std::vector<ScalarKey3ds> roll;
  std::vector<ScalarKey3ds> fov;
};

struct Scene3ds {
  std::vector<Material3ds> materials;
  std::vector<Object3ds> objects;
  std::vector<Light3ds> lights;
  std::vector<Camera3ds> cameras;
  bool writeKeyframer = false;
  std::uint32_t startFrame = 0, endFrame = 100;
  std::vector<Node3ds> nodes;
};

// The file's bytes.
Bytes Write3ds(const Scene3ds& scene);
// Writes the file (making missing directories); false when that fails.
bool Write3dsFile(const std::string& path, const Scene3ds& scene);

// Low-level chunk building, for tests that need malformed or unusual files.
class ChunkWriter3ds {
 public:
  // Opens a chunk; its length is patched when it is closed.
  void Begin(std::uint16_t id);
  void End();
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void Float(float v);
  void Floats(const Float3& v);
  // The text and its NUL.
  void Name(const std::string& text);
  void Raw(const void* data, std::size_t size);
  Bytes& Data() { return data_; }

 private:
  Bytes data_;
  std::vector<std::size_t> open_;
};

}  // namespace writers

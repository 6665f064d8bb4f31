/*
 * Serialises a scene description into a 3DS file, a tree of chunks that each start with a 2-byte
 * id and a 4-byte length. ChunkWriter3ds appends to one buffer and keeps a stack of the chunks
 * still open, so nesting follows from how the Write functions pair Begin with End. Write3ds runs
 * them in a fixed order: materials, objects, lights and cameras, then the optional keyframer
 * nodes. Names, ids and indices go out as given, so the caller keeps the references between them
 * consistent.
 */
#include "tools/writers/model_3ds_writer.h"

#include <utility>

namespace writers {

namespace {

// Chunk ids of the subset written here.
enum : std::uint16_t {
  kMain = 0x4D4D,
  kVersion = 0x0002,
  kScene = 0x3D3D,
  kMeshVersion = 0x3D3E,
  kColorFloat = 0x0010,
  kColor24 = 0x0011,
  kColorFloatGamma = 0x0013,
  kPercent = 0x0030,
  kPercentFloat = 0x0031,
  kMaterial = 0xAFFF,
  kMatName = 0xA000,
  kDiffuse = 0xA020,
  kShading = 0xA100,
  kTransparency = 0xA050,
  kAdditive = 0xA083,
  kTwoSided = 0xA081,
  kTextureMap = 0xA200,
  kSecondMap = 0xA33A,
  kOpacityMap = 0xA210,
  kMapName = 0xA300,
  kObject = 0x4000,
  kTrimesh = 0x4100,
  kVertices = 0x4110,
  kFaces = 0x4120,
  kFaceMaterial = 0x4130,
  kMapping = 0x4140,
  kMatrix = 0x4160,
  kLight = 0x4600,
  kInnerRange = 0x4659,
  kOuterRange = 0x465A,
  kIntensity = 0x465B,
  kCamera = 0x4700,
  kCameraRanges = 0x4720,
  kKeyframer = 0xB000,
  kKeyHeader = 0xB00A,
  kFrames = 0xB008,
  kObjectNode = 0xB002,
  kCameraNode = 0xB003,
  kTargetNode = 0xB004,
  kLightNode = 0xB005,
  kNodeHeader = 0xB010,
  kDummyName = 0xB011,
  kPivot = 0xB013,
  kNodeId = 0xB030,
  kPositionTrack = 0xB020,
  kRotationTrack = 0xB021,
  kFovTrack = 0xB023,
  kRollTrack = 0xB024,
};

// Colours and percentages are wrapped twice: the outer chunk names the property, the inner one the
// number format. The inner id is taken from the material, so unusual variants can be produced.
void WriteMaterial(ChunkWriter3ds& w, const Material3ds& m) {
  w.Begin(kMaterial);
  w.Begin(kMatName);
  w.Name(m.name);
  w.End();
  w.Begin(kDiffuse);
  w.Begin(m.diffuseChunk);
  if (m.diffuseChunk == kColorFloat || m.diffuseChunk == kColorFloatGamma)
    w.Floats({m.diffuseFloats[0], m.diffuseFloats[1], m.diffuseFloats[2]});
  else
    w.Raw(m.diffuse.data(), 3);
  w.End();
  w.End();
  w.Begin(kShading);
  w.U16(m.shading);
  w.End();
  const bool floatPercent = m.transparencyChunk == kPercentFloat;
  // The test looks at the value the chosen inner chunk would carry: with 0x0031, a
  // transparencyPercent of 50 and a transparencyFloat of 0 write nothing.
  if (floatPercent ? m.transparencyFloat != 0.0f : m.transparencyPercent != 0) {
    w.Begin(kTransparency);
    w.Begin(m.transparencyChunk);
    if (floatPercent)
      w.Float(m.transparencyFloat);
    else
      w.U16(m.transparencyPercent);
    w.End();
    w.End();
  }
  if (m.additive) {
    // This chunk has no payload, so its presence alone is the setting; it takes six bytes. The
    // two-sided flag works the same way.
    w.Begin(kAdditive);
    w.End();
  }
  if (m.twoSided) {
    w.Begin(kTwoSided);
    w.End();
  }
  // The colour map comes first: the opacity map is merged into it.
  const std::pair<std::uint16_t, const std::string*> maps[] = {
      {kTextureMap, &m.textureMap}, {kSecondMap, &m.secondMap}, {kOpacityMap, &m.opacityMap}};
  for (const auto& [id, file] : maps) {
    if (file->empty()) continue;
    w.Begin(id);
    // Each map states its strength, here the full 100 percent, before its file name.
    w.Begin(kPercent);
    w.U16(100);
    w.End();
    w.Begin(kMapName);
    w.Name(*file);
    w.End();
    w.End();
  }
  w.End();
}

// The object's name is bare payload right after the kObject header, and the mesh follows it as a
// nested chunk. Counts and indices are 16-bit, so each list must hold at most 65535 entries.
void WriteObject(ChunkWriter3ds& w, const Object3ds& o) {
  w.Begin(kObject);
  w.Name(o.name);
  w.Begin(kTrimesh);
  w.Begin(kVertices);
  w.U16(static_cast<std::uint16_t>(o.vertices.size()));
  for (const Float3& v : o.vertices) w.Floats(v);
  w.End();
  if (!o.mapping.empty()) {
    w.Begin(kMapping);
    w.U16(static_cast<std::uint16_t>(o.mapping.size()));
    for (const auto& uv : o.mapping) {
      w.Float(uv[0]);
      w.Float(uv[1]);
    }
    w.End();
  }
  if (o.writeMatrix) {
    w.Begin(kMatrix);
    for (float f : o.matrix) w.Float(f);
    w.End();
  }
  w.Begin(kFaces);
  w.U16(static_cast<std::uint16_t>(o.faces.size()));
  for (const Face3ds& f : o.faces) {
    w.U16(f.a);
    w.U16(f.b);
    w.U16(f.c);
    w.U16(f.flags);
  }
  // The groups are children of kFaces and follow the face array, so that chunk is still open here.
  // Their numbers are positions in o.faces.
  for (const MaterialGroup3ds& g : o.groups) {
    w.Begin(kFaceMaterial);
    w.Name(g.material);
    w.U16(static_cast<std::uint16_t>(g.faces.size()));
    for (std::uint16_t face : g.faces) w.U16(face);
    w.End();
  }
  // These close kFaces, kTrimesh and kObject, in that order.
  w.End();
  w.End();
  w.End();
}

// A light is a named object too. The position is bare payload at the start of kLight, and the
// colour and optional values follow as nested chunks.
void WriteLight(ChunkWriter3ds& w, const Light3ds& l) {
  w.Begin(kObject);
  w.Name(l.name);
  w.Begin(kLight);
  w.Floats(l.position);
  w.Begin(kColorFloat);
  w.Floats(l.color);
  w.End();
  if (l.writeRanges) {
    w.Begin(kInnerRange);
    w.Float(l.innerRange);
    w.End();
    w.Begin(kOuterRange);
    w.Float(l.outerRange);
    w.End();
  }
  if (l.writeIntensity) {
    w.Begin(kIntensity);
    w.Float(l.intensity);
    w.End();
  }
  w.End();
  w.End();
}

// The eight floats of position, target, bank and lens form a fixed 32-byte block, which must
// precede the optional ranges chunk.
void WriteCamera(ChunkWriter3ds& w, const Camera3ds& c) {
  w.Begin(kObject);
  w.Name(c.name);
  w.Begin(kCamera);
  w.Floats(c.position);
  w.Floats(c.target);
  w.Float(c.bank);
  w.Float(c.lens);
  if (c.writeRanges) {
    w.Begin(kCameraRanges);
    w.Float(c.nearRange);
    w.Float(c.farRange);
    w.End();
  }
  w.End();
  w.End();
}

// Frame, flag word and the parameters whose flag bits are set.
void WriteKeyHead(ChunkWriter3ds& w, std::uint32_t frame, const KeyParams3ds& p) {
  // The array order fixes both the flag bits and the order of the floats. A tension of 0.5 and an
  // easeTo of 1 give flags 1 | 8 = 9, followed by 0.5 and 1.
  const float values[5] = {p.tension, p.continuity, p.bias, p.easeTo, p.easeFrom};
  std::uint16_t flags = 0;
  for (int i = 0; i < 5; ++i)
    if (values[i] != 0) flags = static_cast<std::uint16_t>(flags | (1u << i));
  w.U32(frame);
  w.U16(flags);
  for (int i = 0; i < 5; ++i)
    if (values[i] != 0) w.Float(values[i]);
}

// Leaves the track chunk open: the caller must append exactly count keys and then call End.
void WriteTrackHead(ChunkWriter3ds& w, std::uint16_t id, std::size_t count) {
  w.Begin(id);
  w.U16(0);  // track flags
  w.U32(0);  // unused
  w.U32(0);
  w.U32(static_cast<std::uint32_t>(count));
}

// An empty track writes no chunk at all, so WriteNode can call this without a test of its own.
void WriteScalarTrack(ChunkWriter3ds& w, std::uint16_t id, const std::vector<ScalarKey3ds>& keys) {
  if (keys.empty()) return;
  WriteTrackHead(w, id, keys.size());
  for (const ScalarKey3ds& k : keys) {
    WriteKeyHead(w, k.frame, k.params);
    w.Float(k.value);
  }
  w.End();
}

void WriteNode(ChunkWriter3ds& w, const Node3ds& n) {
  // Indexed by the numeric value of Kind, so the order must match that enum. Dummies share the
  // object tag and differ by the kDummyName chunk written below.
  static const std::uint16_t kTag[] = {kObjectNode, kObjectNode, kCameraNode, kTargetNode,
                                       kLightNode};
  w.Begin(kTag[static_cast<int>(n.kind)]);
  w.Begin(kNodeId);
  w.U16(n.id);
  w.End();
  w.Begin(kNodeHeader);
  w.Name(n.name);
  w.U16(0);
  w.U16(0);
  w.U16(n.parent);
  w.End();
  if (n.kind == Node3ds::Kind::Dummy) {
    w.Begin(kDummyName);
    w.Name(n.instanceName);
    w.End();
  }
  if (n.writePivot) {
    w.Begin(kPivot);
    w.Floats(n.pivot);
    w.End();
  }
  if (!n.position.empty()) {
    WriteTrackHead(w, kPositionTrack, n.position.size());
    for (const PositionKey3ds& k : n.position) {
      WriteKeyHead(w, k.frame, k.params);
      w.Floats(k.value);
    }
    w.End();
  }
  if (!n.rotation.empty()) {
    WriteTrackHead(w, kRotationTrack, n.rotation.size());
    for (const RotationKey3ds& k : n.rotation) {
      WriteKeyHead(w, k.frame, k.params);
      // The angle goes before the axis, so a key's value is four floats.
      w.Float(k.angle);
      w.Floats(k.axis);
    }
    w.End();
  }
  WriteScalarTrack(w, kFovTrack, n.fov);
  WriteScalarTrack(w, kRollTrack, n.roll);
  w.End();
}

}  // namespace

// Remembers where the chunk starts and writes a zero length for End to fill in. An offset is kept
// rather than a pointer because data_ may move as it grows.
void ChunkWriter3ds::Begin(std::uint16_t id) {
  open_.push_back(data_.size());
  U16(id);
  U32(0);
}

// Closes the innermost open chunk, and does nothing when none is open. The length runs from the
// first id byte, so it includes the 6-byte header and all nested chunks: one U16 as payload gives
// 8, stored low byte first at start + 2.
void ChunkWriter3ds::End() {
  if (open_.empty()) return;
  const std::size_t start = open_.back();
  open_.pop_back();
  const auto length = static_cast<std::uint32_t>(data_.size() - start);
  for (int i = 0; i < 4; ++i) data_[start + 2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

void ChunkWriter3ds::U16(std::uint16_t v) { PutU16(data_, v); }
void ChunkWriter3ds::U32(std::uint32_t v) { PutU32(data_, v); }
void ChunkWriter3ds::Float(float v) { PutF32(data_, v); }

void ChunkWriter3ds::Floats(const Float3& v) {
  for (float f : v) Float(f);
}

// c_str() guarantees a NUL behind the text, so one copy takes both; an empty name becomes a single
// zero byte.
void ChunkWriter3ds::Name(const std::string& text) { Raw(text.c_str(), text.size() + 1); }

void ChunkWriter3ds::Raw(const void* data, std::size_t size) { PutBytes(data_, data, size); }

Bytes Write3ds(const Scene3ds& scene) {
  ChunkWriter3ds w;
  w.Begin(kMain);
  w.Begin(kVersion);
  w.U32(3);
  w.End();
  w.Begin(kScene);
  w.Begin(kMeshVersion);
  w.U32(3);
  w.End();
  for (const Material3ds& m : scene.materials) WriteMaterial(w, m);
  for (const Object3ds& o : scene.objects) WriteObject(w, o);
  for (const Light3ds& l : scene.lights) WriteLight(w, l);
  for (const Camera3ds& c : scene.cameras) WriteCamera(w, c);
  // kScene has to close here, or the keyframer would become its child instead of its sibling under
  // kMain.
  w.End();
  if (scene.writeKeyframer) {
    w.Begin(kKeyframer);
    w.Begin(kKeyHeader);
    w.U16(5);
    w.Name("");
    w.U32(scene.endFrame);
    w.End();
    w.Begin(kFrames);
    w.U32(scene.startFrame);
    w.U32(scene.endFrame);
    w.End();
    for (const Node3ds& n : scene.nodes) WriteNode(w, n);
    w.End();
  }
  w.End();
  // Data() returns a reference to a member, so without the move the whole buffer would be copied;
  // w is not used again.
  return std::move(w.Data());
}

bool Write3dsFile(const std::string& path, const Scene3ds& scene) {
  return WriteFileBytes(path, Write3ds(scene));
}

}  // namespace writers

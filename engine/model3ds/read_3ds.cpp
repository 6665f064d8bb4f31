// The 3DS chunk reader: a table-driven walk over the file's chunk tree. Every
// read is bounded by the end of the chunk it belongs to; a chunk shorter than
// its header or reaching past its parent ends the walk of that container.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/keyframe/key_track.h"
#include "engine/keyframe/keys.h"
#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/math/quaternion.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "platform/lstream.h"

namespace {

// Deeper chunks are stepped over unread, so nested containers cannot run the recursion in Walk out
// of stack.
constexpr int kMaxDepth = 64;
constexpr float kPi = 3.14159265358979f;

// File coordinates (z up) to the engine's: (x, y, z) -> (-x, z, -y).
Vec3 AxisConvert(const Vec3& p) { return Vec3(-p.x, p.z, -p.y); }

// The material of faces that no "Material assign" names; lives for the run.
Material* DefaultMaterial() {
  // Stays out of the model's material list, so Clear does not delete it and the faces of several
  // models can point at it.
  static Material* material = new Material;
  return material;
}

// The two loaders differ in ownership: a map comes from the texture list and the reader keeps only
// a pointer, while an opacity texture belongs to the reader, which deletes it after use.
Texture* LoadMap(TextureList* list, const char* path) { return list->Load(path); }
Texture* LoadOpacity(const char* path, std::uint32_t flags) {
  return Texture::FromFile(path, IMG_GRAY8, flags);
}
constexpr ModelTextureSource kDefaultSource{LoadMap, LoadOpacity};
// The map readers call through this pointer, so what it points at must outlive the loads that use
// it.
const ModelTextureSource* g_source = &kDefaultSource;

// A face as the file gives it: the corners are indices into Parser::vertices, unchecked until
// ReadTrimesh filters them.
struct FaceRecord {
  std::uint16_t a, b, c, flags;
  Material* material;
};

// Everything one load needs while it walks the file.
struct Parser {
  // The whole file; pos and the end limits are offsets into it.
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
  Model3DS* model = nullptr;
  SceneRoot* root = nullptr;
  // The node that sub-chunks and key tracks write to. It stays set after its chunk, until another
  // object or track replaces it.
  KeyframeNode* node = nullptr;
  // Set only while ReadMaterial walks its chunk, so a material sub-chunk met elsewhere has no
  // material to change.
  Material* material = nullptr;
  std::string nameBuffer;
  // Sub-chunk readers leave their values here; the container puts its defaults in first and copies
  // the result out after its Walk.
  Vec3 colour{1.0f, 1.0f, 1.0f};
  float innerRange = 0.0f, outerRange = 0.0f, intensity = 0.0f;
  // The first two gather during one material and choose its blend at the end; targetMode is on
  // while a target track is walked.
  bool alphaMark = false, additiveMark = false, targetMode = false;
  // The last ids the keyframer chunks gave. A parentId of -1, like 65535, means no parent to
  // LinkNodes.
  std::int32_t nodeId = -2, parentId = -1;
  Vec3 pivot{0.0f, 0.0f, 0.0f};
  // Scratch for one trimesh: its sub-chunks fill these three and ReadTrimesh builds the mesh from
  // them.
  std::vector<Vec3> vertices;
  std::vector<FaceRecord> faces;
  std::vector<Vec2> mapping;
  int depth = 0;
  // Nodes named by the keyframer that no object has: read, never applied.
  std::vector<std::unique_ptr<KeyframeNode>> strays;

  // The order of the tests matters: the subtraction is unsigned and would wrap with pos past end.
  // Comparing the remainder also avoids an overflowing pos + n.
  bool Has(std::size_t n, std::size_t end) const { return pos <= end && end - pos >= n; }
  bool Skip(std::size_t n, std::size_t end) {
    if (!Has(n, end)) return false;
    pos += n;
    return true;
  }
  bool U8(std::size_t end, std::uint8_t& v) {
    if (!Has(1, end)) return false;
    v = bytes[pos++];
    return true;
  }
  bool U16(std::size_t end, std::uint16_t& v) {
    if (!Has(2, end)) return false;
    // Little-endian whatever the machine: bytes 34 12 give 0x1234.
    v = static_cast<std::uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
    pos += 2;
    return true;
  }
  bool U32(std::size_t end, std::uint32_t& v) {
    if (!Has(4, end)) return false;
    v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes[pos + i];
    pos += 4;
    return true;
  }
  bool F32(std::size_t end, float& f) {
    std::uint32_t v;
    if (!U32(end, v)) return false;
    // Copies the bits; reading the integer through a float pointer would break the aliasing rules.
    std::memcpy(&f, &v, 4);
    return true;
  }
  bool Vector(std::size_t end, Vec3& v) { return F32(end, v.x) && F32(end, v.y) && F32(end, v.z); }
  // A NUL-terminated text inside the chunk; false (nothing read) without NUL.
  bool Name(std::size_t end, std::string& out) {
    if (pos >= end) return false;
    const auto* start = bytes.data() + pos;
    const void* nul = std::memchr(start, 0, end - pos);
    if (nul == nullptr) return false;
    const std::size_t n = static_cast<const std::uint8_t*>(nul) - start;
    out.assign(reinterpret_cast<const char*>(start), n);
    pos += n + 1;
    return true;
  }
  // Records whose count the file gives, cut to the whole records left.
  std::size_t Count(std::uint32_t count, std::size_t recordSize, std::size_t end) const {
    // With 30 bytes left and 12-byte records, a file count of 5 becomes 2, so the resize that
    // follows is bounded by the chunk and not by the count.
    const std::size_t left = pos <= end ? (end - pos) / recordSize : 0;
    return count < left ? count : left;
  }
};

using Job = void (*)(Parser&, std::size_t end);

void Walk(Parser& p, std::size_t end);

// ---- Scene and materials ---------------------------------------------------

void ReadColour(Parser& p, std::size_t end) {
  Vec3 c;
  if (p.Vector(end, c)) p.colour = c;
}

void ReadOuterRange(Parser& p, std::size_t end) { p.F32(end, p.outerRange); }
void ReadInnerRange(Parser& p, std::size_t end) { p.F32(end, p.innerRange); }
void ReadIntensity(Parser& p, std::size_t end) { p.F32(end, p.intensity); }
void Ignore(Parser&, std::size_t) {}

// The 16 bytes before the sub-chunks are not used. A colour sub-chunk arrives in p.colour through
// ReadColour; mid grey stands when there is none.
void ReadFog(Parser& p, std::size_t end) {
  if (!p.Skip(16, end)) return;
  p.colour = Vec3(0.5f, 0.5f, 0.5f);
  Walk(p, end);
  p.root->fog.r = p.colour.x;
  p.root->fog.g = p.colour.y;
  p.root->fog.b = p.colour.z;
}

void EnableFog(Parser& p, std::size_t) { p.root->fog.enabled = 1; }

// Sub-chunks may set the marks in any order, so the blend is chosen only after the Walk. Faces
// find materials by name in the model's list, so a material has to be read before the trimesh that
// uses it.
void ReadMaterial(Parser& p, std::size_t end) {
  auto* material = new Material;
  p.material = material;
  p.alphaMark = p.additiveMark = false;
  Walk(p, end);
  // The alpha mark alone blends by source alpha, both marks add the source weighted by alpha, the
  // additive mark alone adds it unweighted, and without marks the source replaces what is there.
  if (p.alphaMark)
    material->SetBlend(kBlendSrcAlpha, p.additiveMark ? kBlendOne : kBlendInvSrcAlpha);
  else
    material->SetBlend(kBlendOne, p.additiveMark ? kBlendOne : kBlendZero);
  p.model->materials.Add(material);
  p.material = nullptr;
}

void ReadMaterialName(Parser& p, std::size_t end) {
  std::string name;
  if (p.material != nullptr && p.Name(end, name)) p.material->name.Assign(name.c_str());
}

// Inner chunks of a material's colour and percentage values.
constexpr std::uint16_t kColourFloats = 0x0010, kColourBytes = 0x0011, kColourBytesGamma = 0x0012,
                        kColourFloatsGamma = 0x0013, kPercentU16 = 0x0030, kPercentFloat = 0x0031;

// The id of the inner chunk that holds a value; its length is not looked
// at, the value being read within the outer chunk.
bool InnerId(Parser& p, std::size_t end, std::uint16_t& id) {
  std::uint32_t length;
  return p.U16(end, id) && p.U32(end, length);
}

// The inner colour: three bytes (each / 255) or three floats; another id
// leaves the colour as it is.
bool ReadInnerColour(Parser& p, std::size_t end, float out[3]) {
  // The output is written only after the full value has been read, so a false return leaves the
  // caller's array untouched.
  std::uint16_t id;
  if (!InnerId(p, end, id)) return false;
  if (id == kColourBytes || id == kColourBytesGamma) {
    std::uint8_t rgb[3];
    for (std::uint8_t& c : rgb)
      if (!p.U8(end, c)) return false;
    // Bytes map to 0..1: 255 gives 1.0 and 51 gives 0.2.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(rgb[i]) / 255.0f;
    return true;
  }
  if (id == kColourFloats || id == kColourFloatsGamma) {
    Vec3 c;
    if (!p.Vector(end, c)) return false;
    out[0] = c.x, out[1] = c.y, out[2] = c.z;
    return true;
  }
  return false;
}

// The inner percentage: a u16 or a float; another id reads nothing.
bool ReadInnerPercent(Parser& p, std::size_t end, float& percent) {
  std::uint16_t id;
  if (!InnerId(p, end, id)) return false;
  if (id == kPercentU16) {
    std::uint16_t v;
    if (!p.U16(end, v)) return false;
    percent = static_cast<float>(v);
    return true;
  }
  return id == kPercentFloat && p.F32(end, percent);
}

void ReadDiffuse(Parser& p, std::size_t end) {
  float rgb[3];
  if (p.material == nullptr || !ReadInnerColour(p, end, rgb)) return;
  for (int i = 0; i < 3; ++i) p.material->colour[i] = rgb[i];
}

void ReadMapName(Parser& p, std::size_t end) {
  // An unreadable name leaves the buffer empty, which ReadMap reports as no map.
  if (!p.Name(end, p.nameBuffer)) p.nameBuffer.clear();
}

std::string TexturePath(const Parser& p) {
  // The parts are joined without a separator, so the directory has to end in its own: "maps/" and
  // "wood.bmp" give "maps/wood.bmp".
  return std::string(p.model->textureDirectory.Empty() ? "" : p.model->textureDirectory.Get()) +
         p.nameBuffer;
}

// A map's sub-chunks name its file; the buffer is cleared first so that a
// map without a name does not reuse the previous map's.
bool ReadMap(Parser& p, std::size_t end) {
  p.nameBuffer.clear();
  Walk(p, end);
  // True also promises an open material, so callers use p.material without a test.
  return p.material != nullptr && !p.nameBuffer.empty();
}

bool HasAlpha(const Texture* t) {
  return t->format == IMG_ARGB1555 || t->format == IMG_ARGB4444 || t->format == IMG_ARGB8888;
}

void ReadTextureMap0(Parser& p, std::size_t end) {
  if (!ReadMap(p, end)) return;
  p.material->texture = g_source->map(p.model->textures, TexturePath(p).c_str());
  // A format with alpha bits is enough to turn blending on; the pixels are not looked at.
  if (p.material->texture != nullptr && HasAlpha(p.material->texture)) p.alphaMark = true;
}

void ReadTextureMap1(Parser& p, std::size_t end) {
  if (!ReadMap(p, end)) return;
  p.material->texture2 = g_source->map(p.model->textures, TexturePath(p).c_str());
  if (p.material->texture2 != nullptr && HasAlpha(p.material->texture2)) p.alphaMark = true;
  p.material->flags |= kMaterialSecondMap;
}

// The grey opacity file becomes the alpha bytes of the material's texture.
void ReadOpacityMap(Parser& p, std::size_t end) {
  // Works on the texture ReadTextureMap0 has set, so an opacity chunk has an effect only after
  // that map in the same material.
  if (!ReadMap(p, end) || p.material->texture == nullptr) return;
  Texture* texture = p.material->texture;
  texture->ConvertTo(IMG_ARGB8888);
  std::unique_ptr<Texture> grey(g_source->opacity(TexturePath(p).c_str(), texture->flags));
  if (grey == nullptr) return;
  // Sizes have to match before the copy, since index i must mean the same pixel in both.
  if (grey->width != texture->width || grey->height != texture->height)
    grey->Resize(texture->width, texture->height);
  if (texture->format == IMG_ARGB8888 && grey->format == IMG_GRAY8 && texture->pixels != nullptr &&
      grey->pixels != nullptr) {
    const std::int32_t n =
        texture->pixelCount < grey->pixelCount ? texture->pixelCount : grey->pixelCount;
    // Four bytes per pixel with alpha last: pixel 2 gets its alpha in byte 11, and its colour
    // bytes stay as they are.
    for (std::int32_t i = 0; i < n; ++i) texture->pixels[4 * i + 3] = grey->pixels[i];
  }
  p.alphaMark = true;
}

void ReadTwoSided(Parser& p, std::size_t) {
  if (p.material != nullptr) p.material->flags |= kMaterialTwoSided;
}

// The value sits directly in the chunk, without an inner header; 1 is flat and other values are
// smooth.
void ReadShading(Parser& p, std::size_t end) {
  std::uint16_t v;
  if (p.material != nullptr && p.U16(end, v))
    p.material->SetShading(v == 1 ? kShadingFlat : kShadingSmooth);
}

void ReadTransparency(Parser& p, std::size_t end) {
  float percent = 0.0f;
  // Zero percent returns before the alpha mark, so it does not make the material blend. 25 percent
  // gives an alpha of 0.75.
  if (p.material == nullptr || !ReadInnerPercent(p, end, percent) || percent == 0.0f) return;
  p.alphaMark = true;
  p.material->SetTransparency(1);
  p.material->alpha = (100.0f - percent) * 0.01f;
}

void ReadAdditive(Parser& p, std::size_t) { p.additiveMark = true; }

// ---- Objects -----------------------------------------------------------------

void ReadObject(Parser& p, std::size_t end) {
  std::string name;
  if (!p.Name(end, name)) return;
  auto* node = new KeyframeNode;
  node->kind = KF_OBJECT;
  node->name.Assign(name.c_str());
  p.model->keyframeNodes.Add(node);
  // A Camera, Light or Trimesh sub-chunk finds the node here and fills in its object and kind;
  // without one the kind stays KF_OBJECT.
  p.node = node;
  Walk(p, end);
}

void ReadCamera(Parser& p, std::size_t end) {
  if (p.node == nullptr) return;
  auto* camera = new CameraNode;
  camera->name = p.node->name;
  p.model->cameras.Add(camera);
  p.node->object = camera;
  p.node->kind = KF_CAMERA;
  Vec3 position, target;
  float bank = 0.0f, lens = 0.0f;
  // The lens is taken as an angle in degrees and turned into 1 / tan of its half: 90 gives 1. A
  // chunk too short for all the values leaves the field of view unset.
  if (p.Vector(end, position) && p.Vector(end, target) && p.F32(end, bank) && p.F32(end, lens))
    camera->SetFov(1.0f / std::tan(lens * kPi / 180.0f / 2.0f));
  // Defaults for a camera without a Ranges chunk. ReadRanges only stores into the parser, so the
  // far distance is set after the Walk.
  p.innerRange = 0.0f;
  p.outerRange = 1000.0f;
  Walk(p, end);
  camera->SetFar(p.outerRange);
}

void ReadRanges(Parser& p, std::size_t end) {
  // Both are read before either is stored, so a cut chunk leaves the earlier pair whole.
  float inner, outer;
  if (p.F32(end, inner) && p.F32(end, outer)) {
    p.innerRange = inner;
    p.outerRange = outer;
  }
}

void ReadLight(Parser& p, std::size_t end) {
  if (p.node == nullptr) return;
  auto* light = new PointLight;
  light->name = p.node->name;
  Vec3 position;
  if (p.Vector(end, position)) light->position = AxisConvert(position);
  // Sub-chunks are optional and the parser still holds values from earlier chunks, hence the
  // defaults. Without an Intensity chunk the light gets 2.2 * 1.8 = 3.96.
  p.colour = Vec3(1.0f, 1.0f, 1.0f);
  p.innerRange = 100.0f;
  p.outerRange = 300.0f;
  p.intensity = 2.2f;
  Walk(p, end);
  light->colour[0] = p.colour.x;
  light->colour[1] = p.colour.y;
  light->colour[2] = p.colour.z;
  light->SetRange(p.outerRange);
  light->SetIntensity(p.intensity * 1.8f);
  p.node->object = light;
  p.node->kind = KF_LIGHT;
  p.model->lights.Add(light);
}

void ReadTrimesh(Parser& p, std::size_t end) {
  if (p.node == nullptr) return;
  // Without this, a mesh that lacks one of the chunks would take over the previous mesh's data.
  p.vertices.clear();
  p.faces.clear();
  p.mapping.clear();
  Walk(p, end);

  // Faces naming a vertex the file does not have are dropped.
  std::vector<FaceRecord> faces;
  // The filter waits until after the Walk because "Material assign" names faces by their index in
  // the file; dropping one earlier would shift the rest. With 4 vertices, a face 0, 1, 4 goes.
  const std::size_t vertexCount = p.vertices.size();
  for (const FaceRecord& f : p.faces)
    if (f.a < vertexCount && f.b < vertexCount && f.c < vertexCount) faces.push_back(f);

  auto* node =
      new MeshNode(static_cast<std::int32_t>(vertexCount), static_cast<std::int32_t>(faces.size()));
  node->name = p.node->name;
  p.node->object = node;
  p.node->kind = KF_MESH;
  p.model->meshObjects.Add(node);
  // An empty mesh keeps its node and name, so key tracks and child nodes can still refer to it.
  if (vertexCount == 0 || faces.empty()) return;

  Mesh* mesh = node->mesh;
  for (std::size_t i = 0; i < vertexCount; ++i) mesh->vertices[i].position = p.vertices[i];
  // A mapping shorter than the vertex list is not used.
  const bool mapped = p.mapping.size() >= vertexCount;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    Face& face = mesh->faces[i];
    // AxisConvert mirrors space (its determinant is -1), which flips the winding; reversing the
    // corners turns it back.
    const std::uint16_t order[3] = {faces[i].c, faces[i].b, faces[i].a};
    for (int k = 0; k < 3; ++k) {
      face.vertices[k] = &mesh->vertices[order[k]];
      // Mapping is per vertex, and the kept corner indices are below vertexCount, so the size test
      // above covers each lookup. Only v changes sign: 0.25 becomes -0.25.
      if (mapped) face.uv0[k] = Vec2(p.mapping[order[k]].u, -p.mapping[order[k]].v);
    }
    face.material = faces[i].material;
    if (mapped) face.FixTextureWrap(0, (faces[i].flags & 8) != 0, (faces[i].flags & 0x800) != 0);
  }
  // Needs final positions and corners; ReadPivot repeats both calls when it moves the vertices.
  mesh->ComputeNormals();
  node->UpdateBounds();
}

void ReadVertices(Parser& p, std::size_t end) {
  std::uint16_t count;
  if (!p.U16(end, count)) return;
  // Count makes sure that n records of three floats fit, so the reads in the loop cannot fail and
  // go untested.
  const std::size_t n = p.Count(count, 12, end);
  p.vertices.resize(n);
  for (Vec3& v : p.vertices) {
    p.Vector(end, v);
    v = AxisConvert(v);
  }
}

void ReadPolygons(Parser& p, std::size_t end) {
  std::uint16_t count;
  if (!p.U16(end, count)) return;
  // A record is three corner indices and a flag word of 2 bytes each.
  const std::size_t n = p.Count(count, 8, end);
  p.faces.resize(n);
  for (FaceRecord& f : p.faces) {
    p.U16(end, f.a);
    p.U16(end, f.b);
    p.U16(end, f.c);
    p.U16(end, f.flags);
    f.material = DefaultMaterial();
  }
  // Sub-chunks such as "Material assign" start where the records end, and they need the faces to
  // be in place already.
  Walk(p, end);
}

void ReadMapping(Parser& p, std::size_t end) {
  std::uint16_t count;
  if (!p.U16(end, count)) return;
  const std::size_t n = p.Count(count, 8, end);
  p.mapping.resize(n);
  for (Vec2& uv : p.mapping) {
    p.F32(end, uv.u);
    p.F32(end, uv.v);
  }
}

void ReadMaterialAssign(Parser& p, std::size_t end) {
  std::string name;
  if (!p.Name(end, name)) return;
  // The match is exact, and new materials go to the head of the list, so the later of two with the
  // same name wins. An unknown name leaves the faces on their present material.
  Material* material = nullptr;
  for (auto* n = p.model->materials.head; n != nullptr && material == nullptr; n = n->next)
    if (!n->object->name.Empty() && name == n->object->name.Get()) material = n->object;
  std::uint16_t count;
  if (material == nullptr || !p.U16(end, count)) return;
  const std::size_t n = p.Count(count, 2, end);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint16_t face = 0;
    if (!p.U16(end, face)) break;
    // An index past the face list is passed over and the remaining ones still count.
    if (face < p.faces.size()) p.faces[face].material = material;
  }
}

// The object's axes and origin: the vertices read so far move into the
// object's own space.
void ReadMatrix(Parser& p, std::size_t end) {
  Vec3 rows[4];
  // A cut chunk returns before any vertex has moved.
  for (Vec3& r : rows)
    if (!p.Vector(end, r)) return;
  Matrix4 m;
  // The swap of AxisConvert applies to the axes as well as to their components. Engine y is file
  // z, so the second row is file row 2 converted; x and y are reversed, so rows 0 and 1 are
  // converted and negated. An identity stays an identity.
  m.SetRows(Vec3(rows[0].x, -rows[0].z, rows[0].y), Vec3(-rows[2].x, rows[2].z, -rows[2].y),
            Vec3(rows[1].x, -rows[1].z, rows[1].y));
  // For orthonormal axes the transpose is the inverse, which leads from the scene into the
  // object's space. The origin is subtracted before the rotation, which turns about zero.
  m.Transpose3x3();
  m.Orthonormalise();
  const Vec3 origin = AxisConvert(rows[3]);
  for (Vec3& v : p.vertices) v = (v - origin).Transform(m);
}

// ---- Keyframer -----------------------------------------------------------------

void ReadTime(Parser& p, std::size_t end) {
  // The start is read only to reach the last frame, which becomes the frame count.
  std::uint32_t start, last;
  if (p.U32(end, start) && p.U32(end, last)) p.model->frameCount = static_cast<std::int32_t>(last);
}

void ReadTargetTrack(Parser& p, std::size_t end) {
  // A target has no object chunk of its own, so its keyframe node and scene node are made here.
  // With targetMode on, ReadNodeHeader names this scene node instead of searching for an object,
  // and the keys that follow stay with the target.
  auto* node = new KeyframeNode;
  node->kind = KF_TARGET;
  node->nodeId = p.nodeId;
  node->parentId = p.parentId;
  p.model->keyframeNodes.Add(node);
  auto* target = new SceneNode;
  target->name.Assign("Target");
  target->AttachTo(p.root);
  p.model->helpers.Add(target);
  node->object = target;
  p.node = node;
  p.targetMode = true;
  Walk(p, end);
  p.targetMode = false;
}

void ReadNodeId(Parser& p, std::size_t end) {
  // Only remembered here; the header or dummy chunk that follows copies it into a node.
  std::uint16_t id;
  if (p.U16(end, id)) p.nodeId = id;
}

void ReadNodeHeader(Parser& p, std::size_t end) {
  if (!p.Name(end, p.nameBuffer)) return;
  if (p.targetMode) {
    // The name goes to the scene node, which is where LinkNodes compares it with the camera names.
    if (p.node != nullptr && p.node->object != nullptr)
      p.node->object->name.Assign(p.nameBuffer.c_str());
  } else {
    KeyframeNode* found = nullptr;
    for (auto* n = p.model->keyframeNodes.head; n != nullptr && found == nullptr; n = n->next)
      if (!n->object->name.Empty() && p.nameBuffer == n->object->name.Get()) found = n->object;
    if (found == nullptr) {
      // The stray becomes the current node, so keys under an unknown name do not land on the node
      // of the previous track. It is freed with the parser.
      p.strays.push_back(std::make_unique<KeyframeNode>());
      found = p.strays.back().get();
    }
    p.node = found;
  }
  std::uint16_t parent;
  // The parent id follows 4 unused bytes; 65535 is stored as it stands.
  if (!p.Skip(4, end) || !p.U16(end, parent)) return;
  p.parentId = parent;
  if (p.node == nullptr) return;
  p.node->nodeId = p.nodeId;
  p.node->parentId = parent;
  // Without the reset, a track that has no Pivot chunk would leave an earlier pivot in the parser.
  p.node->pivot = p.pivot = Vec3(0.0f, 0.0f, 0.0f);
}

void ReadDummy(Parser& p, std::size_t end) {
  std::string name;
  if (!p.Name(end, name)) return;
  // Takes the ids that the node id and header chunks left in the parser, so those have to come
  // first in the track. As the current node it then receives the keys that follow.
  auto* node = new KeyframeNode;
  node->kind = KF_DUMMY;
  node->nodeId = p.nodeId;
  node->parentId = p.parentId;
  node->name.Assign(name.c_str());
  auto* object = new SceneNode;
  object->name.Assign(name.c_str());
  p.model->helpers.Add(object);
  node->object = object;
  p.model->keyframeNodes.Add(node);
  p.node = node;
}

// A key track: flags, 8 unused bytes, the key count (16 bits for roll
// tracks), then per key the frame, a word of flag bits with one float per set
// bit (bits 16-20: tension, continuity, bias, ease to, ease from) and the
// value. Keys that do not fit the chunk are not read.
template <class K, class ReadValue>
KeyTrack* ReadTrack(Parser& p, std::size_t end, bool shortCount, ReadValue readValue) {
  std::uint32_t count;
  // Null, for a chunk too short to hold a count, makes SetTrack keep what the node has.
  if (!p.Skip(10, end) || !p.U32(end, count)) return nullptr;
  if (shortCount) count &= 0xFFFF;
  auto* track = new KeyTrack(new K);
  // The count reserves no memory; one that is too large just ends at the first key that does not
  // fit.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint16_t frame;
    std::uint32_t word;
    if (!p.U16(end, frame) || !p.U32(end, word)) break;
    auto key = std::make_unique<K>();
    float* params[5] = {&key->tension, &key->continuity, &key->bias, &key->easeTo, &key->easeFrom};
    bool ok = true;
    for (int bit = 0; bit < 32 && ok; ++bit) {
      // Each set bit has a float that must be consumed, known or not, or the value would be read
      // from the wrong place. The word 0x00050000 has bits 16 and 18: the first float is the
      // tension, the second the bias.
      if ((word >> bit & 1) == 0) continue;
      float f;
      ok = p.F32(end, f);
      if (ok && bit >= 16 && bit <= 20) *params[bit - 16] = f;
    }
    // The unique_ptr frees the half-read key; those inserted before it stay in the track.
    if (!ok || !readValue(*key)) break;
    track->Insert(key.release(), frame);
  }
  return track;
}

void SetTrack(KeyTrack*& slot, KeyTrack* track) {
  // A readable track replaces an earlier one, so the last of several for the same slot wins.
  if (track == nullptr) return;
  delete slot;
  slot = track;
}

void ReadLocationKeys(Parser& p, std::size_t end) {
  if (p.node == nullptr) return;
  SetTrack(p.node->position, ReadTrack<LocationKey>(p, end, false, [&](LocationKey& k) {
             if (!p.Vector(end, k.value)) return false;
             k.value = AxisConvert(k.value);
             return true;
           }));
}

// 3DS rotation keys are relative to the previous key; the track stores the
// accumulated orientations.
void ReadRotationKeys(Parser& p, std::size_t end) {
  if (p.node == nullptr) return;
  // Declared outside the lambda so that it carries over from key to key: turns of 30 and then 45
  // degrees about one axis are stored as 30 and 75.
  Quaternion acc(0.0f, 0.0f, 0.0f, 1.0f);
  SetTrack(p.node->rotation, ReadTrack<RotationKey>(p, end, false, [&](RotationKey& k) {
             float angle;
             Vec3 axis;
             if (!p.F32(end, angle) || !p.Vector(end, axis)) return false;
             Quaternion q;
             q.FromAxisAngle(axis, angle);
             // The vector part gets the same swap as AxisConvert, while w stays.
             q.Set(-q.x, q.z, -q.y, q.w);
             acc = QuatMultiply(acc, q);
             k.value = acc;
             return true;
           }));
}

void ReadFovKeys(Parser& p, std::size_t end) {
  if (p.node == nullptr || p.node->object == nullptr) return;
  SetTrack(p.node->fov,
           ReadTrack<ScalarKey>(p, end, false, [&](ScalarKey& k) { return p.F32(end, k.value); }));
}

void ReadRollKeys(Parser& p, std::size_t end) {
  if (p.node == nullptr || p.node->object == nullptr) return;
  SetTrack(p.node->roll, ReadTrack<ScalarKey>(p, end, true, [&](ScalarKey& k) {
             if (!p.F32(end, k.value)) return false;
             // Degrees become radians with the sign reversed: 90 gives about -1.5708.
             k.value *= -0.0174532942f;
             return true;
           }));
}

void ReadPivot(Parser& p, std::size_t end) {
  Vec3 v;
  if (!p.Vector(end, v)) return;
  p.pivot = AxisConvert(v);
  if (p.node == nullptr) return;
  p.node->pivot = p.pivot;
  // ReadTrimesh sets KF_MESH together with a MeshNode as the object, which is what makes the cast
  // below valid.
  if (p.node->kind != KF_MESH || p.node->object == nullptr) return;
  auto* meshNode = static_cast<MeshNode*>(p.node->object);
  Mesh* mesh = meshNode->mesh;
  // Moves the mesh so that the pivot becomes its origin: with a pivot x of 2, a vertex at x = 5
  // goes to 3.
  for (std::int32_t i = 0; i < mesh->vertexCount; ++i) mesh->vertices[i].position -= p.pivot;
  mesh->ComputeNormals();
  meshNode->UpdateBounds();
}

// Ties a chunk id to its reader, which is called with pos on the first byte after the header and
// end at the chunk's end.
struct ChunkRow {
  std::uint32_t id;
  const char* name;
  Job job;  // null: walked as a container
};

// Rows are not tied to a parent chunk: an id runs its job wherever it turns up, which is why
// readers test p.node and p.material. Ids without a row are stepped over by their length.
const ChunkRow kChunks[] = {
    {0x4D4D, "Autodesk 3DS", nullptr},
    {0x0002, "Version", Ignore},
    {0x3D3D, "Scene", Walk},
    {0x0010, "Color", ReadColour},
    {0x465A, "Outer range", ReadOuterRange},
    {0x4659, "Inner range", ReadInnerRange},
    {0x465B, "Intensity", ReadIntensity},
    {0x2200, "Fog", ReadFog},
    {0x2201, "", EnableFog},
    {0xAFFF, "Material", ReadMaterial},
    {0xA000, "Name", ReadMaterialName},
    {0xA020, "Diffuse color", ReadDiffuse},
    {0xA300, "", ReadMapName},
    {0xA200, "TextureMap0", ReadTextureMap0},
    {0xA33A, "TextureMap1", ReadTextureMap1},
    {0xA210, "OpacityMap", ReadOpacityMap},
    {0xA081, "Twosided", ReadTwoSided},
    {0xA100, "Shading", ReadShading},
    {0xA050, "Transparency", ReadTransparency},
    {0xA083, "Additive", ReadAdditive},
    {0x3D3E, "Mesh version", Ignore},
    {0x4000, "Object", ReadObject},
    {0x4700, "Camera", ReadCamera},
    {0x4720, "Ranges", ReadRanges},
    {0x4600, "Light", ReadLight},
    {0x4100, "Trimesh", ReadTrimesh},
    {0x4110, "Vertices", ReadVertices},
    {0x4120, "Polygons", ReadPolygons},
    {0x4140, "Mapping", ReadMapping},
    {0x4130, "Material assign", ReadMaterialAssign},
    {0x4160, "Matrix", ReadMatrix},
    {0xB000, "Keyframer", Walk},
    {0xB008, "Time", ReadTime},
    {0xB002, "Object track", Walk},
    {0xB005, "Light track", Walk},
    {0xB003, "Camera track", Walk},
    {0xB004, "Target track", ReadTargetTrack},
    {0xB030, "Node id", ReadNodeId},
    {0xB010, "Node", ReadNodeHeader},
    {0xB011, "Dummy", ReadDummy},
    {0xB006, "TargetID", Ignore},
    {0xB020, "Location keys", ReadLocationKeys},
    {0xB021, "Rotation keys", ReadRotationKeys},
    {0xB023, "Fov keys", ReadFovKeys},
    {0xB024, "Roll keys", ReadRollKeys},
    {0xB013, "Pivot", ReadPivot},
    {0xFFFFFFFF, nullptr, nullptr},
};

const ChunkRow* FindChunk(std::uint16_t id) {
  // The end marker does not fit in 16 bits, so no id from a file can equal it.
  for (const ChunkRow* row = kChunks; row->id != 0xFFFFFFFF; ++row)
    if (row->id == id) return row;
  return nullptr;
}

void Walk(Parser& p, std::size_t end) {
  while (p.pos < end && end - p.pos >= 6) {
    const std::size_t start = p.pos;
    std::uint16_t id = 0;
    std::uint32_t length = 0;
    // The length counts the 6-byte header: a chunk at offset 100 with length 26 ends at 126 and
    // has 20 bytes of content. The minimum of 6 also makes each round move forward.
    if (!p.U16(end, id) || !p.U32(end, length) || length < 6 || length > end - start) break;
    const std::size_t chunkEnd = start + length;
    const ChunkRow* row = FindChunk(id);
    if (row != nullptr && p.depth < kMaxDepth) {
      ++p.depth;
      (row->job != nullptr ? row->job : Walk)(p, chunkEnd);
      --p.depth;
    }
    // Taken from the length and not from what the job consumed, so a reader that stops early does
    // not upset the chunks after it.
    p.pos = chunkEnd;
  }
}

// The object of the keyframe node with that id, or null.
SceneNode* ObjectWithId(const Model3DS& model, std::int32_t id) {
  // Null also stands for a node that has the id but no object.
  for (auto* n = model.keyframeNodes.head; n != nullptr; n = n->next)
    if (n->object->nodeId == id) return n->object->object;
  return nullptr;
}

// Cameras aim at their targets; every object hangs under its parent's object
// or, without one (or where that would make a loop), under the root.
void LinkNodes(Model3DS& model) {
  // Runs after the whole file has been read, since a parent or target may come later than the node
  // that needs it.
  for (auto* n = model.keyframeNodes.head; n != nullptr; n = n->next) {
    KeyframeNode* node = n->object;
    if (node->object == nullptr) continue;
    if (node->kind == KF_CAMERA && !node->name.Empty()) {
      const std::size_t length = std::strlen(node->name.Get());
      for (auto* t = model.keyframeNodes.head; t != nullptr; t = t->next) {
        const KeyframeNode* target = t->object;
        if (target->kind != KF_TARGET || target->object == nullptr || target->object->name.Empty())
          continue;
        // Compares only the length of the camera's name, so "Camera01" also finds
        // "Camera01.Target". The first match in the list is taken.
        if (std::strncmp(target->object->name.Get(), node->name.Get(), length) == 0) {
          node->object->SetTarget(target->object);
          break;
        }
      }
    }
    SceneNode* parent = nullptr;
    // Ids 0 to 65534 can name a parent.
    if (node->parentId >= 0 && node->parentId < 65535) parent = ObjectWithId(model, node->parentId);
    if (parent == nullptr || !node->object->AttachTo(parent)) node->object->AttachTo(model.root);
  }
}

}  // namespace

void SetModelTextureSource(const ModelTextureSource* source) {
  // Null brings the default back. The source is not copied.
  g_source = source != nullptr ? source : &kDefaultSource;
}

void Load3DS(Model3DS* model, const char* file, const char* textureDirectory, TextureList* list) {
  // A list passed in stays the caller's; only one made here is deleted with the model.
  if (list != nullptr) {
    model->textures = list;
  } else {
    model->textures = new TextureList;
    model->ownsTextures = true;
  }
  // Set first so that the early returns report failure. It is cleared once the file is open, so
  // malformed content still counts as loaded, with whatever could be read.
  model->loadFailed = 1;
  if (file == nullptr) return;
  auto stream = std::make_unique<lstream>(file);
  if (!stream->IsOpen()) return;

  Parser p;
  stream->Seek(0, 2);
  const long size = stream->Tell();
  stream->Seek(0, 0);
  // A size of zero or an error from Tell gives an empty buffer, and Walk then ends at once.
  p.bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (!p.bytes.empty()) stream->Read(p.bytes.data(), p.bytes.size());
  model->fileName.Assign(file);
  model->textureDirectory.Assign(textureDirectory != nullptr ? textureDirectory : "");
  model->loadFailed = 0;

  // The fog and target readers use the root, so it has to exist before the Walk.
  model->root = new SceneRoot;
  p.model = model;
  p.root = model->root;
  Walk(p, p.bytes.size());

  LinkNodes(*model);
  model->ApplyFrame(0.0f);
  model->root->name.Assign("Autodesk3DS");
}

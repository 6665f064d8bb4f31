// The 3DS reader on arbitrary files. Textures come from blank stand-ins, so
// map chunks naming files do not end the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/model3ds/model_3ds.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "fuzz/input_file.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

Texture* BlankMap(TextureList* list, const char* path) {
  if (Texture* t = list->Find(path)) return t;
  Texture* t = Texture::Blank(path, 4, 4, IMG_ARGB8888, 2);
  list->Add(t);
  return t;
}
Texture* BlankGrey(const char* path, std::uint32_t flags) {
  return Texture::Blank(path, 4, 4, IMG_GRAY8, flags);
}
const ModelTextureSource kBlank{BlankMap, BlankGrey};

// A file with every kind of chunk the reader knows, for inputs that patch it.
const writers::Bytes& Template() {
  static const writers::Bytes bytes = [] {
    writers::Scene3ds s;
    writers::Material3ds m;
    m.name = "m";
    m.transparencyPercent = 30;
    m.additive = m.twoSided = true;
    m.textureMap = "t.tga";
    m.secondMap = "s.tga";
    m.opacityMap = "o.tga";
    s.materials = {m};
    writers::Object3ds o;
    o.name = "box";
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    o.mapping = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    o.faces = {{0, 1, 2, 8}, {1, 3, 2, 0x800}};
    o.groups = {{"m", {0, 1}}};
    s.objects = {o};
    writers::Light3ds l;
    l.name = "lamp";
    l.writeRanges = l.writeIntensity = true;
    s.lights = {l};
    writers::Camera3ds c;
    c.name = "cam";
    c.writeRanges = true;
    s.cameras = {c};
    s.writeKeyframer = true;
    writers::Node3ds box;
    box.name = "box";
    box.writePivot = true;
    box.position = {{0, {1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}, {10, {3, 2, 1}, {}}};
    box.rotation = {{0, 0.5f, {0, 0, 1}, {}}, {10, 0.5f, {0, 1, 0}, {}}};
    box.roll = {{0, 10, {}}, {5, 20, {}}};
    writers::Node3ds dummy;
    dummy.kind = writers::Node3ds::Kind::Dummy;
    dummy.name = "$$$DUMMY";
    dummy.instanceName = "d";
    dummy.id = 1;
    dummy.parent = 0;
    writers::Node3ds cam;
    cam.kind = writers::Node3ds::Kind::Camera;
    cam.name = "cam";
    cam.id = 2;
    cam.parent = 1;
    cam.fov = {{0, 45, {}}, {10, 60, {}}};
    writers::Node3ds target = cam;
    target.kind = writers::Node3ds::Kind::Target;
    target.id = 3;
    target.position = {{0, {0, 5, 0}, {}}};
    s.nodes = {box, dummy, cam, target};
    return writers::Write3ds(s);
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetModelTextureSource(&kBlank);
  // A real file (it starts with the main chunk's id) or an even first byte:
  // the input is the file. Otherwise the input patches the template (offset,
  // value triples), and with bit 1 cuts it at the first patch's offset.
  const bool whole = size == 0 || (data[0] & 1) == 0 || (size >= 2 && data[0] == 0x4D && data[1] == 0x4D);
  writers::Bytes bytes;
  if (!whole) {
    bytes = Template();
    std::size_t cut = bytes.size();
    for (std::size_t i = 1; i + 2 < size; i += 3) {
      const std::size_t at = (data[i] | data[i + 1] << 8) % bytes.size();
      bytes[at] = data[i + 2];
      if (i == 1 && (data[0] & 2) != 0) cut = at;
    }
    bytes.resize(cut);
  }
  FuzzInputFile input(whole ? data : bytes.data(), whole ? size : bytes.size(), ".3ds");
  if (!input.ok()) return 0;
  Model3DS model(input.path(), "tex/");
  model.ApplyFrame(static_cast<float>(size % 50));
  model.Clear();
  return 0;
}

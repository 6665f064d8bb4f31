#include "platform/codecs/codec_registry.h"

#include <cstring>
#include <new>

#include "platform/codecs/bmp.h"
#include "platform/codecs/cel.h"
#include "platform/codecs/gif.h"
#include "platform/codecs/ilbm.h"
#include "platform/codecs/jpeg.h"
#include "platform/codecs/pcx.h"
#include "platform/codecs/png.h"
#include "platform/codecs/ppm.h"
#include "platform/codecs/sun_raster.h"
#include "platform/codecs/tga.h"

namespace {

// Owns the registered codecs; they go at process exit.
struct RegistryHolder {
  CodecRegistry registry;
  bool exists = false;
  ~RegistryHolder() {
    for (ImageCodec* c = registry.head; c;) {
      ImageCodec* next = c->next;
      delete c;
      c = next;
    }
  }
};

RegistryHolder& Holder() {
  static RegistryHolder holder;
  return holder;
}

// Case folding of the extension match: A-Z and three letters of the DOS
// code page with umlauts.
unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  switch (c) {
    case 0x8E: return 0x84;
    case 0x8F: return 0x86;
    case 0x99: return 0x94;
    default: return c;
  }
}

template <typename Codec>
void Register() {
  if (ImageCodec* codec = new (std::nothrow) Codec) RegisterCodec(codec);
}

}  // namespace

CodecRegistry* GetCodecRegistry() {
  RegistryHolder& h = Holder();
  return h.exists ? &h.registry : nullptr;
}

void RegisterCodec(ImageCodec* codec) {
  if (!codec) return;
  RegistryHolder& h = Holder();
  h.exists = true;
  CodecRegistry& r = h.registry;
  if (codec->next || codec->previous || r.head == codec) return;
  codec->next = r.head;
  if (r.head) r.head->previous = codec;
  r.head = codec;
  if (!r.tail) r.tail = codec;
  ++r.count;
}

void BuildCodecRegistry() {
  Register<JpegCodec>();
  Register<PcxCodec>();
  Register<TgaCodec>();
  Register<BmpCodec>();
  Register<GifCodec>();
  Register<PngCodec>();
  Register<PpmCodec>();
  Register<CelCodec>();
  Register<IffCodec>();
  Register<RasCodec>();
}

// The extension starts at the last '.' of the name, unless a '\', '/' or ':'
// comes first (no match); a name without any '.' is compared from its start.
// Each list entry is compared case-folded up to its own end, so ".jpg" also
// matches "x.jpgx"; a name that ends inside an entry fails the whole match.
int MatchExtension(const char* name, const char* list) {
  if (!name || !list) return 0;
  const char* ext = name;
  for (const char* p = name + std::strlen(name); p > name;) {
    --p;
    if (*p == '\\' || *p == '/' || *p == ':') return 0;
    if (*p == '.') {
      ext = p;
      break;
    }
  }
  if (*list == '\0') return 1;
  for (const char* entry = list; *entry;) {
    const unsigned char* e = reinterpret_cast<const unsigned char*>(entry);
    const unsigned char* n = reinterpret_cast<const unsigned char*>(ext);
    bool same = true;
    for (; *e && *e != ';'; ++e, ++n) {
      if (*n == '\0') return 0;
      if (Fold(*e) != Fold(*n)) {
        same = false;
        break;
      }
    }
    if (same) return 1;
    while (*e && *e != ';') ++e;
    entry = reinterpret_cast<const char*>(*e ? e + 1 : e);
  }
  return 0;
}

ImageCodec* FindCodec(const char* name) {
  CodecRegistry* r = GetCodecRegistry();
  for (ImageCodec* c = r ? r->head : nullptr; c; c = c->next) {
    if (MatchExtension(name, c->extensions)) return c;
  }
  return nullptr;
}

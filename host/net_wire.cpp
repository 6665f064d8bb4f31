/*
 * Builds and parses the fixed-layout records that sessions exchange: discovery queries and
 * answers, control records and the header in front of each data packet. The Make functions start
 * from a zeroed record and fill it in. The Read functions take raw bytes, refuse a wrong size or
 * kind by returning false, and write to the output only once the checks have passed. Records are
 * copied as they lie in memory, so both ends need the same layout and byte order.
 */
#include "host/net_wire.h"

#include <cstring>
#include <random>

namespace host {

// Fills the GUID four bytes per pass, so the size of bytes must stay a multiple of 4 or the last
// copy would run past its end.
NetGuid RandomNetGuid() {
  static std::random_device device;
  NetGuid g;
  for (std::size_t i = 0; i < sizeof g.bytes; i += 4) {
    const std::uint32_t r = device();
    std::memcpy(g.bytes + i, &r, 4);
  }
  return g;
}

// Truncates to fit and always terminates: capacity 4 with "abcdef" stores "abc". A null src gives
// an empty string. Bytes after the terminator keep their old values.
void CopyNetName(char* dst, std::size_t capacity, const char* src) {
  if (!dst || capacity == 0) return;
  std::size_t n = 0;
  if (src)
    while (n + 1 < capacity && src[n] != '\0') ++n;
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

namespace {
// A name field of a record read from outside: terminated within its bytes.
void CopyNameField(char (&dst)[kNetNameSize], const char (&src)[kNetNameSize]) {
  std::size_t n = 0;
  while (n + 1 < kNetNameSize && src[n] != '\0') ++n;
  std::memcpy(dst, src, n);
  // n is at most kNetNameSize - 1, so at least one zero is written.
  std::memset(dst + n, 0, kNetNameSize - n);
}

bool MagicAndKind(const char* magic, std::uint32_t version, std::uint32_t kind, std::uint32_t want) {
  return std::memcmp(magic, kDiscoveryMagic, 4) == 0 && version == kDiscoveryVersion && kind == want;
}
}  // namespace

DiscoveryQueryRecord MakeDiscoveryQuery(const NetGuid& application) {
  DiscoveryQueryRecord q{};
  std::memcpy(q.magic, kDiscoveryMagic, 4);
  q.version = kDiscoveryVersion;
  q.kind = kDiscoveryQuery;
  q.application = application;
  return q;
}

DiscoveryAnswerRecord MakeDiscoveryAnswer(const NetSessionDesc& desc) {
  DiscoveryAnswerRecord a{};
  std::memcpy(a.magic, kDiscoveryMagic, 4);
  a.version = kDiscoveryVersion;
  a.kind = kDiscoveryAnswer;
  a.application = desc.application;
  a.instance = desc.instance;
  a.flags = desc.flags;
  a.maxPlayers = desc.maxPlayers;
  a.currentPlayers = desc.currentPlayers;
  CopyNameField(a.name, desc.name);
  return a;
}

NetControlRecord MakeControl(std::uint32_t kind, std::uint32_t id, std::uint32_t flags,
                             const char* name) {
  NetControlRecord c{};
  c.kind = kind;
  c.id = id;
  c.flags = flags;
  CopyNetName(c.name, sizeof c.name, name);
  return c;
}

bool ReadDiscoveryQuery(const void* data, std::size_t size, NetGuid* application) {
  if (!data || size != sizeof(DiscoveryQueryRecord)) return false;
  DiscoveryQueryRecord q;
  // Copying into a local lets data have any alignment.
  std::memcpy(&q, data, sizeof q);
  if (!MagicAndKind(q.magic, q.version, q.kind, kDiscoveryQuery)) return false;
  if (application) *application = q.application;
  return true;
}

bool ReadDiscoveryAnswer(const void* data, std::size_t size, NetSessionDesc* out) {
  if (!data || size != sizeof(DiscoveryAnswerRecord)) return false;
  DiscoveryAnswerRecord a;
  std::memcpy(&a, data, sizeof a);
  if (!MagicAndKind(a.magic, a.version, a.kind, kDiscoveryAnswer)) return false;
  if (out) {
    out->application = a.application;
    out->instance = a.instance;
    out->flags = a.flags;
    out->maxPlayers = a.maxPlayers;
    out->currentPlayers = a.currentPlayers;
    CopyNameField(out->name, a.name);
  }
  return true;
}

bool ReadControl(const void* data, std::size_t size, NetControlRecord* out) {
  if (!data || size != sizeof(NetControlRecord)) return false;
  NetControlRecord c;
  std::memcpy(&c, data, sizeof c);
  // This range test relies on the control kinds being numbered without gaps between these two.
  if (c.kind < kControlWelcome || c.kind > kControlPlayerDestroyed) return false;
  if (out) {
    *out = c;
    // Replaces the raw name just copied, which may lack a terminator.
    CopyNameField(out->name, c.name);
  }
  return true;
}

bool ReadPacketHeader(const void* data, std::size_t size, NetPacketHeader* out) {
  // Testing the minimum first keeps the unsigned subtraction from wrapping. A bare header with no
  // payload passes.
  if (!data || size < sizeof(NetPacketHeader) || size - sizeof(NetPacketHeader) > kNetMaxPayload)
    return false;
  if (out) std::memcpy(out, data, sizeof *out);
  return true;
}

}  // namespace host

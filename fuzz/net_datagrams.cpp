// The session layer's readers of datagrams and packets from arbitrary
// bytes: a record is taken only at its exact size, its names end within
// their fields, and a packet never claims more program bytes than allowed.
#include <cstdlib>
#include <cstring>

#include "host/net_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::NetGuid app;
  if (host::ReadDiscoveryQuery(data, size, &app) && size != sizeof(host::DiscoveryQueryRecord)) std::abort();
  host::NetSessionDesc desc;
  if (host::ReadDiscoveryAnswer(data, size, &desc)) {
    if (size != sizeof(host::DiscoveryAnswerRecord)) std::abort();
    if (std::memchr(desc.name, 0, sizeof desc.name) == nullptr) std::abort();
  }
  host::NetControlRecord control;
  if (host::ReadControl(data, size, &control)) {
    if (std::memchr(control.name, 0, sizeof control.name) == nullptr) std::abort();
    if (control.kind < host::kControlWelcome || control.kind > host::kControlPlayerDestroyed) std::abort();
  }
  host::NetPacketHeader header;
  if (host::ReadPacketHeader(data, size, &header) &&
      (size < sizeof header || size - sizeof header > host::kNetMaxPayload))
    std::abort();
  return 0;
}

// Network tests: a base port of this process's own, discovery only on
// loopback, and an application GUID no other run shares.
#pragma once
#include <unistd.h>

#include "host/net_session.h"

inline int TestNetBasePort() { return 10000 + int(getpid() % 2400) * 8; }

// Sets the session layer's settings for a test and returns a fresh
// application GUID, so sessions of other test runs are never found.
inline host::NetGuid UseTestNetwork(std::uint32_t timeoutMs = host::kNetDefaultTimeoutMs) {
  host::SetNetBasePort(TestNetBasePort());
  host::SetNetDiscoverTargets("127.0.0.1");
  host::SetNetPeerTimeoutMs(timeoutMs);
  return host::RandomNetGuid();
}
